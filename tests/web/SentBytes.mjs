// Counts what a test server sends: after each response has gone, `sent(request, response,
// bytes)` hears of it with the bytes of its body (headers not counted), as the network carried
// them (the gzip or brotli, when the server sent that).
export function onSent(server, sent) {
  server.on('request', (request, response) => {
    let bytes = 0;
    for (const method of ['write', 'end']) {
      const original = response[method].bind(response);
      response[method] = (chunk, ...rest) => {
        if (chunk && typeof chunk !== 'function') bytes += Buffer.byteLength(chunk);
        return original(chunk, ...rest);
      };
    }
    response.on('finish', () => sent(request, response, bytes));
  });
}
