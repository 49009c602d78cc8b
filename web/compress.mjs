// Writes FILE.br beside each FILE named (brotli at its best quality, with node's own zlib),
// unless the FILE.gz already beside it is as small, and prints "NAME BYTES BROTLI_BYTES" for
// each (0: no .br written): ./dev web_build runs it on the site's files, and web/serve.mjs
// sends the .br where there is one and the browser takes it.
//
//   node web/compress.mjs FILE...
import { brotliCompressSync, constants } from "node:zlib";
import { readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { basename } from "node:path";

for (const file of process.argv.slice(2)) {
  const bytes = readFileSync(file);
  const packed = brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  });
  const gzipped = statSync(file + ".gz", { throwIfNoEntry: false });
  const kept = !gzipped || packed.length < gzipped.size;
  if (kept) writeFileSync(file + ".br", packed);
  else rmSync(file + ".br", { force: true });
  console.log(`${basename(file)} ${bytes.length} ${kept ? packed.length : 0}`);
}
