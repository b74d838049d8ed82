// One run of rawfont in a fresh instance of the module: its files put in
// a folder of their own, its arguments, then what it wrote (standard
// output and standard error as bytes, every file of the folder) and its
// exit status.  A fresh instance a run, so that nothing of one run (the
// option parser's place, the memory) reaches the next.  The worker and
// the tests (under node) load it alike.
"use strict";

// A fresh instance, ready to run: factory is the module's (rawfontModule),
// wasm its compiled WebAssembly.Module.  Making one takes longer than most
// runs, so the worker makes the next while it waits.
async function rawfontInstance(factory, wasm) {
	const stdout = [], stderr = [];
	const mod = await factory({
		instantiateWasm(imports, receive) {
			WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm));
			return {};
		},
		stdin: () => null,
		stdout: (c) => { if (c !== null) stdout.push(c); },
		stderr: (c) => { if (c !== null) stderr.push(c); },
		// Under node the module would end the process at exit.
		quit: (code, toThrow) => { throw toThrow; },
		print: () => {},
		printErr: () => {},
	});
	return {mod, stdout, stderr};
}

// files: {name: Uint8Array}; args: rawfont's words; ready: an instance
// made for this run, else one is made.
async function runRawfont(factory, wasm, files, args, ready) {
	const {mod, stdout, stderr} = await (ready || rawfontInstance(factory, wasm));
	const FS = mod.FS;
	FS.mkdir("/run");
	FS.chdir("/run");
	const given = new Set(Object.keys(files));
	for (const name of given) FS.writeFile(name, files[name]);
	let status;
	try {
		status = mod.callMain(args);
	} catch (e) {
		if (e && e.name === "ExitStatus") status = e.status;
		else throw e;
	}
	const out = {};
	for (const name of FS.readdir("/run")) {
		if (name === "." || name === "..") continue;
		const st = FS.stat(name);
		if (!FS.isFile(st.mode)) continue;
		const data = FS.readFile(name);
		if (given.has(name) && equal(data, files[name])) continue;
		out[name] = {data, mode: st.mode & 0o7777};
	}
	return {status, stdout: new Uint8Array(stdout), stderr: new Uint8Array(stderr), files: out};
}

function equal(a, b) {
	if (a.length !== b.length) return false;
	for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
	return true;
}

if (typeof module !== "undefined") module.exports = {runRawfont, rawfontInstance};
