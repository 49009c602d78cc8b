// Serves the browser build's folder over HTTP: ./dev web runs it, and so does the browser test.
//
//   node web/serve.mjs SITE_DIR [--host ADDR] [--port N]
//
// Files are sent brotli-compressed to browsers that accept it, else gzip-compressed, else plain
// (the build leaves a .br and a .gz beside each file), and only from inside SITE_DIR. The browser may keep them but asks again each time
// (Cache-Control: no-cache) with the file's ETag, and an unchanged file is answered with a bare
// 304: so the page's files sit in the HTTP cache, where the service worker finds them, and a
// new build is still seen at once.
import { createServer } from "node:http";
import { statSync, createReadStream } from "node:fs";
import { networkInterfaces } from "node:os";
import { basename, extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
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

// The content type of a file: the web app manifest has its own.
export function typeFor(file) {
  if (basename(file) === "manifest.json") return "application/manifest+json";
  return TYPES[extname(file)] ?? "application/octet-stream";
}

// The stats of the file at `path`, or null when there is no such file.
function fileStats(path) {
  const stats = statSync(path, { throwIfNoEntry: false });
  return stats && stats.isFile() ? stats : null;
}

// The compressed copies the build leaves beside a file: each coding's suffix, the better first.
const SUFFIXES = { br: ".br", gzip: ".gz" };

// How much a browser wants each content coding: { coding → q }, from Accept-Encoding.
function acceptedCodings(acceptEncoding) {
  const accepted = {};
  for (const item of (acceptEncoding ?? "").split(",")) {
    const [coding, ...params] = item.split(";").map((part) => part.trim().toLowerCase());
    if (!coding) continue;
    const q = params.map((p) => /^q=([0-9.]+)$/.exec(p)).find(Boolean);
    accepted[coding] = q ? Number(q[1]) : 1;
  }
  return accepted;
}

// The coding to send to a browser with this Accept-Encoding, of those `has(name)` says the
// build made: the one it wants most (q), the better one on a tie; null for the plain file.
// "*" stands for any coding the browser did not name; q=0 refuses one.
export function encodingFor(acceptEncoding, has = () => true) {
  const accepted = acceptedCodings(acceptEncoding);
  let best = null;
  let bestQ = 0;
  for (const name of Object.keys(SUFFIXES)) {
    const q = accepted[name] ?? accepted["*"] ?? 0;
    if (q > bestQ && has(name)) [best, bestQ] = [name, q];
  }
  return best;
}

// The copy of `file` sent to a browser with this Accept-Encoding: { path, encoding, stats }
// (encoding null: the plain file), or null when there is no such file.
export function copyFor(file, acceptEncoding) {
  const plain = fileStats(file);
  if (!plain) return null;
  const packed = {};
  const encoding = encodingFor(acceptEncoding, (name) => (packed[name] = fileStats(file + SUFFIXES[name])) !== null);
  if (!encoding) return { path: file, encoding, stats: plain };
  return { path: file + SUFFIXES[encoding], encoding, stats: packed[encoding] };
}

// A validator of the bytes sent: the file's size and time, and the coding they are in.
function entityTag(stats, encoding) {
  return `"${stats.size.toString(36)}-${Math.floor(stats.mtimeMs).toString(36)}${encoding ? `-${encoding}` : ""}"`;
}

function matches(ifNoneMatch, tag) {
  return !!ifNoneMatch && (ifNoneMatch.trim() === "*" || ifNoneMatch.split(",").some((t) => t.trim() === tag));
}

function handle(root, request, response) {
  if (request.method !== "GET" && request.method !== "HEAD") {
    response.writeHead(405, { Allow: "GET, HEAD" }).end();
    return;
  }
  const file = fileFor(root, request.url ?? "/");
  const copy = file ? copyFor(file, request.headers["accept-encoding"]) : null;
  if (!copy) {
    response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
    return;
  }
  const { path: sent, encoding, stats } = copy;
  const tag = entityTag(stats, encoding);
  const headers = {
    "Cache-Control": "no-cache",
    ETag: tag,
    "Last-Modified": stats.mtime.toUTCString(),
    Vary: "Accept-Encoding",
  };
  if (matches(request.headers["if-none-match"], tag)) {
    response.writeHead(304, headers).end();
    return;
  }
  headers["Content-Type"] = typeFor(file);
  headers["Content-Length"] = stats.size;
  if (encoding) headers["Content-Encoding"] = encoding;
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
  if (!fileStats(join(root, "index.html"))) throw new Error(`${root} holds no index.html: build it with ./dev web`);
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
