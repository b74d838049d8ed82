// The browser's build against the native program on a table of cases:
// each run natively in a folder of its own and in a fresh instance of the
// module (under node, as the page's worker runs it), with the same files;
// the same status, standard output, standard error, and files written
// (their bytes and modes).
//   node web/test/parity.js BUILD-WEB NATIVE-RAWFONT SOURCE-DIR
"use strict";
const fs = require("fs");
const path = require("path");

const [out, native, source] = process.argv.slice(2).map((p) => path.resolve(p));
const {runRawfont} = require(path.join(out, "run.js"));
const factory = require(path.join(out, "rawfont.js"));
const {cases, runNative, makeInputs, filesOf, differences} = require("./cases.js")(source, native);

(async () => {
	const wasm = await WebAssembly.compile(fs.readFileSync(path.join(out, "rawfont.wasm")));
	const inputs = makeInputs();
	let passed = 0, failed = 0;
	for (const [what, fonts, args] of cases) {
		const files = filesOf(fonts, args, inputs);
		const a = runNative(files, args);
		const copy = {};
		for (const [n, d] of Object.entries(files)) copy[n] = new Uint8Array(d);
		// The module listens on the process once an instance; those go
		// with their instance.
		const before = new Set(["uncaughtException", "unhandledRejection"].flatMap((e) => process.listeners(e)));
		const b = await runRawfont(factory, wasm, copy, args);
		for (const e of ["uncaughtException", "unhandledRejection"])
			for (const l of process.listeners(e)) if (!before.has(l)) process.removeListener(e, l);
		const d = differences(a, b);
		if (d.length === 0) {
			passed++;
			console.log("ok   " + what + " (status " + a.status + ", " + Object.keys(a.files).length + " files)");
		} else {
			failed++;
			console.log("FAIL " + what + ": rawfont " + args.join(" ") + "\n  " + d.join("\n  "));
		}
	}
	console.log(passed + " passed, " + failed + " failed");
	process.exit(failed ? 1 : 0);
})().catch((e) => {
	console.error(e);
	process.exit(1);
});
