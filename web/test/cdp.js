// Headless Chromium driven over --remote-debugging-pipe (the DevTools
// protocol, messages ended by NUL), with no package beyond node; and a
// static server of a folder on 127.0.0.1 for it to open.
"use strict";
const {spawn, execFileSync} = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");

function findChromium() {
	for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
		try {
			return execFileSync("sh", ["-c", "command -v " + name], {encoding: "utf8"}).trim();
		} catch (e) {
			// the next name
		}
	}
	throw new Error("no chromium on PATH (Debian: apt-get install chromium)");
}

async function launch() {
	const profile = fs.mkdtempSync(path.join(os.tmpdir(), "rawfont-chromium-"));
	const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
		"--disable-component-update", "--disable-sync", "--user-data-dir=" + profile, "--remote-debugging-pipe",
		"--window-size=1280,900", "about:blank"];
	if (process.getuid && process.getuid() === 0) args.unshift("--no-sandbox");
	const proc = spawn(findChromium(), args, {stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"]});
	let log = "";
	proc.stderr.on("data", (d) => { log += d; });
	const out = proc.stdio[3], inp = proc.stdio[4];
	let id = 0, buf = "";
	const waiting = new Map(), listeners = [];
	inp.on("data", (d) => {
		buf += d.toString("utf8");
		for (let at; (at = buf.indexOf("\0")) >= 0;) {
			const msg = JSON.parse(buf.slice(0, at));
			buf = buf.slice(at + 1);
			if (msg.id && waiting.has(msg.id)) {
				const w = waiting.get(msg.id);
				waiting.delete(msg.id);
				if (msg.error) w.reject(new Error(w.method + ": " + msg.error.message));
				else w.resolve(msg.result);
			} else if (msg.method) {
				for (const l of listeners) l(msg);
			}
		}
	});
	const exited = new Promise((resolve) => proc.on("exit", resolve));
	function send(method, params = {}, sessionId) {
		return new Promise((resolve, reject) => {
			const m = {id: ++id, method, params};
			if (sessionId) m.sessionId = sessionId;
			waiting.set(m.id, {resolve, reject, method});
			out.write(JSON.stringify(m) + "\0");
		});
	}
	const version = await Promise.race([send("Browser.getVersion"),
		exited.then(() => { throw new Error("chromium ended at its start:\n" + log); })]);
	async function close() {
		try {
			await send("Browser.close");
		} catch (e) {
			proc.kill();
		}
		await exited;
		fs.rmSync(profile, {recursive: true, force: true});
	}
	// A page: its session's commands as page.send(method, params).
	async function newPage() {
		const {targetId} = await send("Target.createTarget", {url: "about:blank"});
		const {sessionId} = await send("Target.attachToTarget", {targetId, flatten: true});
		const page = {
			send: (method, params) => send(method, params, sessionId),
			on: (method, fn) => listeners.push((m) => { if (m.sessionId === sessionId && m.method === method) fn(m.params); }),
			// An expression's value in the page, awaited where it is a promise.
			async eval(expr) {
				const r = await page.send("Runtime.evaluate", {expression: expr, awaitPromise: true, returnByValue: true});
				if (r.exceptionDetails) throw new Error("in the page: " + (r.exceptionDetails.exception
					? r.exceptionDetails.exception.description : r.exceptionDetails.text));
				return r.result.value;
			},
			// Waits until the expression is true, at most ms (an error, as
			// while the page is still being opened, is a no).
			async until(expr, ms = 10000) {
				const end = Date.now() + ms;
				for (let last = "";;) {
					try {
						if (await page.eval(expr)) return;
					} catch (e) {
						last = ": " + e.message;
					}
					if (Date.now() > end) throw new Error("timed out waiting for " + expr + last);
					await new Promise((r) => setTimeout(r, 10));
				}
			},
		};
		return page;
	}
	return {version, newPage, close};
}

// Serves dir's files on 127.0.0.1, a port of the system's choosing.
function serve(dir) {
	const types = {".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm",
		".png": "image/png"};
	const server = http.createServer((req, res) => {
		const rel = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
		const file = path.join(dir, path.normalize(rel));
		if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
			res.writeHead(404);
			return res.end();
		}
		res.writeHead(200, {"Content-Type": types[path.extname(file)] || "application/octet-stream"});
		fs.createReadStream(file).pipe(res);
	});
	return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve({
		url: "http://127.0.0.1:" + server.address().port + "/",
		close: () => new Promise((r) => {
			server.close(r);
			if (server.closeAllConnections) server.closeAllConnections();
		}),
	})));
}

module.exports = {launch, serve};
