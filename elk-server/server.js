'use strict';
// The layout server: answers POST /layout with the laid-out graph. It serves
// on the listening socket it is given as descriptor 0 (or, run by hand with
// --port=N, on 127.0.0.1:N) and logs to standard error. With --lifeline it
// ends when descriptor 3, the read end of a pipe its program holds, reaches
// its end: the program has gone.

const http = require('http');
const net = require('net');
const ELK = require('elkjs/lib/elk.bundled.js');

const MAX_BODY_BYTES = 64 * 1024 * 1024;
const elk = new ELK();

function log(text) {
  process.stderr.write(`[elk-server] ${text}\n`);
}

function reply(res, status, text, type = 'text/plain; charset=utf-8') {
  res.writeHead(status, { 'Content-Type': type, 'Content-Length': Buffer.byteLength(text) });
  res.end(text);
}

function isGraph(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value) &&
    (value.children === undefined || Array.isArray(value.children)) &&
    (value.edges === undefined || Array.isArray(value.edges)) &&
    (value.layoutOptions === undefined ||
     (value.layoutOptions !== null && typeof value.layoutOptions === 'object' && !Array.isArray(value.layoutOptions)));
}

async function layout(body, res) {
  let graph;
  try {
    graph = JSON.parse(body);
  } catch (e) {
    reply(res, 400, 'body is not JSON\n');
    return;
  }
  if (!isGraph(graph)) {
    reply(res, 400, 'body is not a graph\n');
    return;
  }
  // Edge points relative to the node whose "edges" list holds the edge.
  graph.layoutOptions = Object.assign({}, graph.layoutOptions, { 'elk.json.edgeCoords': 'PARENT' });
  const started = process.hrtime.bigint();
  try {
    const answer = await elk.layout(graph);
    const text = JSON.stringify(answer);
    const ms = Number((process.hrtime.bigint() - started) / 1000000n);
    log(`layout ${body.length} bytes in, ${text.length} bytes out, ${ms} ms`);
    reply(res, 200, text, 'application/json');
  } catch (e) {
    const message = (e && e.message ? String(e.message) : String(e)).split('\n')[0].slice(0, 200);
    log(`layout refused: ${message}`);
    reply(res, 500, `layout failed: ${message}\n`);
  }
}

const server = http.createServer((req, res) => {
  if (req.url !== '/layout') {
    reply(res, 404, 'not found\n');
    req.resume();
    return;
  }
  if (req.method !== 'POST') {
    res.setHeader('Allow', 'POST');
    reply(res, 405, 'only POST\n');
    req.resume();
    return;
  }
  const chunks = [];
  let size = 0;
  let refused = false;
  req.on('data', (chunk) => {
    if (refused) return;
    size += chunk.length;
    if (size > MAX_BODY_BYTES) {
      refused = true;
      reply(res, 413, 'body too large\n');
      req.destroy();
      return;
    }
    chunks.push(chunk);
  });
  req.on('end', () => {
    if (!refused) layout(Buffer.concat(chunks).toString('utf8'), res);
  });
  req.on('error', () => {});
});

server.on('error', (e) => {
  log(`cannot serve: ${e.message}`);
  process.exit(1);
});

if (process.argv.slice(2).includes('--lifeline')) {
  const lifeline = new net.Socket({ fd: 3, readable: true, writable: false });
  lifeline.on('data', () => {});
  lifeline.on('end', () => process.exit(0));
  lifeline.on('close', () => process.exit(0));
  lifeline.on('error', () => process.exit(0));
}

const portArgument = process.argv.slice(2).find((a) => a.startsWith('--port='));
if (portArgument) {
  const port = Number(portArgument.slice('--port='.length));
  server.listen(port, '127.0.0.1', () => log(`listening on 127.0.0.1:${server.address().port}`));
} else {
  server.listen({ fd: 0 }, () => log('serving on the socket of descriptor 0'));
}
