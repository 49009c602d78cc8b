/*
 * The freetype modules of the browser build: the game's two fonts are TrueType, drawn
 * antialiased. web/build-deps.sh puts this file in place of freetype's own
 * include/freetype/config/ftmodule.h, which lists every driver (Type 1, CFF, CID, PFR, Type 42,
 * Windows FNT, PCF, BDF, the PostScript helpers and names, the monochrome and SDF renderers).
 * The auto-hinter stays: freetype hints a TrueType font without instructions (the cut fonts
 * have none) with it, so that text looks as it did with every module.
 */
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
