// A folder that is no room of the direction.
