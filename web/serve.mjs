// Serves the browser build's folder over HTTP: ./dev web runs it, and so does the browser test.
//
//   node web/serve.mjs SITE_DIR [--host ADDR] [--port N]
//
// Files are sent gzip-compressed to browsers that accept it (the build leaves a .gz beside each
// file), never cached, and only from inside SITE_DIR.
import { createServer } from "node:http";
import { statSync, createReadStream } from "node:fs";
import { networkInterfaces } from "node:os";
import { extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
};

// The file a request path names inside `root`, or null for anything outside it.
export function fileFor(root, urlPath) {
  let path;
  try {
    path = decodeURIComponent(urlPath.split("?")[0]);
  } catch {
    return null;
  }
  if (path.includes("\0")) return null;
  if (path.endsWith("/")) path += "index.html";
  const file = resolve(root, "." + normalize("/" + path));
  return file.startsWith(resolve(root) + sep) ? file : null;
}

// The size of the file at `path`, or null when there is no such file.
function fileSize(path) {
  const stats = statSync(path, { throwIfNoEntry: false });
  return stats && stats.isFile() ? stats.size : null;
}

function handle(root, request, response) {
  if (request.method !== "GET" && request.method !== "HEAD") {
    response.writeHead(405, { Allow: "GET, HEAD" }).end();
    return;
  }
  const file = fileFor(root, request.url ?? "/");
  const size = file ? fileSize(file) : null;
  if (size === null) {
    response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
    return;
  }
  const gzippedSize = /\bgzip\b/.test(request.headers["accept-encoding"] ?? "") ? fileSize(file + ".gz") : null;
  const useGzip = gzippedSize !== null;
  const sent = useGzip ? file + ".gz" : file;
  const headers = {
    "Content-Type": TYPES[extname(file)] ?? "application/octet-stream",
    "Content-Length": useGzip ? gzippedSize : size,
    "Cache-Control": "no-cache",
    Vary: "Accept-Encoding",
  };
  if (useGzip) headers["Content-Encoding"] = "gzip";
  response.writeHead(200, headers);
  if (request.method === "HEAD") response.end();
  else createReadStream(sent).pipe(response);
}

// Starts serving `root`; resolves to the server once it listens (port 0: any free port).
export function serve(root, { host = "127.0.0.1", port = 0 } = {}) {
  const server = createServer((request, response) => handle(root, request, response));
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, host, () => done(server));
  });
}

// The addresses a phone on the same network can open, when serving on every interface.
function localAddresses() {
  return Object.values(networkInterfaces())
    .flat()
    .filter((a) => a && a.family === "IPv4" && !a.internal)
    .map((a) => a.address);
}

function parseArguments(argv) {
  const options = { root: null, host: "127.0.0.1", port: 8080 };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === "--host") options.host = argv[++i];
    else if (argv[i] === "--port") options.port = Number(argv[++i]);
    else options.root = argv[i];
  }
  if (!options.root || !options.host || !Number.isInteger(options.port) || options.port < 0 || options.port > 65535) {
    throw new Error("usage: serve.mjs SITE_DIR [--host ADDR] [--port N]");
  }
  return options;
}

async function main() {
  const { root, host, port } = parseArguments(process.argv.slice(2));
  if (fileSize(join(root, "index.html")) === null) throw new Error(`${root} holds no index.html: build it with ./dev web`);
  const server = await serve(root, { host, port });
  const listening = server.address().port;
  const hosts = host === "0.0.0.0" ? ["127.0.0.1", ...localAddresses()] : [host];
  for (const h of hosts) console.log(`Depth Run is served at http://${h}:${listening}/`);
  console.log("Stop with Ctrl-C.");
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  main().catch((error) => {
    console.error(`serve: ${error.message}`);
    process.exit(2);
  });
}
