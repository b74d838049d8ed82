// The conversions, off the page's thread: the module compiled once, a
// fresh instance each run (run.js).  Messages in: {id, files, args}; out:
// {ready} once compiled, then {id, result} or {id, error} for each run.
"use strict";

// The module compiled as it arrives, while the scripts load.
const compiled = (typeof WebAssembly.compileStreaming === "function"
	? WebAssembly.compileStreaming(fetch("rawfont.wasm"))
	: fetch("rawfont.wasm").then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b)));
importScripts("rawfont.js", "run.js");

// The instance the next run takes, made while none is running.
let spare = null;
function makeSpare() {
	spare = compiled.then((wasm) => rawfontInstance(rawfontModule, wasm));
	spare.catch(() => {});
}
compiled.then(() => {
	postMessage({ready: true});
	makeSpare();
}, (e) => postMessage({failed: String(e)}));

let queue = Promise.resolve();
onmessage = (ev) => {
	const {id, files, args} = ev.data;
	queue = queue.then(async () => {
		try {
			const wasm = await compiled;
			const ready = spare;
			spare = null;
			const result = await runRawfont(rawfontModule, wasm, files, args, ready);
			const transfer = [result.stdout.buffer, result.stderr.buffer];
			for (const f of Object.values(result.files)) transfer.push(f.data.buffer);
			postMessage({id, result}, transfer);
		} catch (e) {
			postMessage({id, error: String(e && e.message || e)});
		}
		if (!spare) setTimeout(makeSpare, 0);
	});
};
