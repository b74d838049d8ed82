// The table of cases that the browser's build is run on, under node
// (parity.js) and in Chromium (browser.js), against the native program;
// and the font of each kind that both convert to every output.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const {spawnSync} = require("child_process");

module.exports = function cases(source, native) {
	const consolefonts = "/usr/share/consolefonts";
	const f = {
		psf1: consolefonts + "/Lat15-Fixed16.psf.gz",
		psf2: consolefonts + "/CyrAsia-Terminus16.psf.gz",
		pcf: "/usr/share/fonts/X11/misc/8x13.pcf.gz",
		hex: "/usr/share/unifont/unifont.hex",
		ttf: "/usr/share/fonts/truetype/terminus/TerminusTTF-4.46.0.ttf",
		dejavu: "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
		otf: "/usr/share/fonts/opentype/unifont/unifont.otf",
		fon: "/usr/share/wine/fonts/vgafix.fon",
		text: path.join(source, "examples/sample.txt"),
		raw: path.join(source, "examples/sample.bin"),
		acm: "/usr/share/consoletrans/CP1251.acm.gz",
	};
	// Inputs that rawfont itself makes first (natively), then reads back.
	const made = [
		{name: "sheet.png", from: [f.psf1, ["-n", "128", "--sheet", "sheet.png", "-o", "x.raw"]]},
		{name: "lat.bdf", from: [f.psf1, ["-o", "lat.bdf"]]},
	];

	// [what, fonts, args]; a font is given by its name alone in the args.
	const cases = [
		["PSF1 to raw", [f.psf1], ["-o", "out.raw", "Lat15-Fixed16.psf.gz"]],
		["PSF2 under a page, 128 glyphs", [f.psf2], ["-c", "cp437", "-n", "128", "-o", "o.raw", "CyrAsia-Terminus16.psf.gz"]],
		["PCF to PSF2", [f.pcf], ["-c", "iso-8859-2", "--to", "psf2", "-o", "o.psf", "8x13.pcf.gz"]],
		[".hex, box drawing drawn", [f.hex], ["-c", "IBM437", "--draw-boxes", "-o", "o.hex", "unifont.hex"]],
		["TrueType at its strike", [f.ttf], ["-s", "16", "-o", "o.raw", "--sheet", "s.png", "TerminusTTF-4.46.0.ttf"]],
		["TrueType outlines", [f.dejavu], ["-s", "14", "--cell-height", "16", "-c", "cp850", "-o", "o.psf",
			"DejaVuSansMono.ttf"]],
		["OpenType", [f.otf], ["-s", "16", "-c", "koi8-r", "-t", "-o", "o.txt", "unifont.otf"]],
		["Windows .fon", [f.fon], ["-o", "o.bdf", "vgafix.fon"]],
		["text drawing to PSF2", [f.text], ["--to", "psf2", "-o", "o.psf", "sample.txt"]],
		["PSF1 refused for 128 glyphs", [f.text], ["--to", "psf1", "-o", "o.psf", "sample.txt"]],
		["raw in, text out", [f.raw], ["-h", "8", "-n", "128", "-t", "-o", "o.txt", "sample.bin"]],
		["sheet read back", [], ["-o", "o.raw", "sheet.png"]],
		["BDF read back", [], ["-o", "o.raw", "-c", "cp437", "lat.bdf"]],
		["ca65", [f.psf1], ["-a", "ca65", "--label", "font", "-n", "128", "-o", "o.s", "Lat15-Fixed16.psf.gz"]],
		["acme, lsb", [f.psf1], ["-a", "acme", "--bits", "lsb", "--range", "0x41-0x5a", "-o", "o.a",
			"Lat15-Fixed16.psf.gz"]],
		["xa, columns", [f.pcf], ["-a", "xa", "--columns", "-n", "128", "-o", "o.a65", "8x13.pcf.gz"]],
		["nasm, section and align", [f.psf1], ["-a", "nasm", "--section", ".data", "--align", "256", "-o", "o.asm",
			"Lat15-Fixed16.psf.gz"]],
		["gas, scan rows", [f.psf1], ["-a", "gas", "--scanrows", "-n", "128", "-o", "o.s", "Lat15-Fixed16.psf.gz"]],
		["motorola", [f.fon], ["-a", "motorola", "-o", "o.s", "vgafix.fon"]],
		["z80", [f.text], ["-a", "z80", "-o", "o.asm", "sample.txt"]],
		["C with its header, progmem", [f.psf1], ["-a", "c", "--progmem", "--header", "o.h", "-o", "o.c",
			"Lat15-Fixed16.psf.gz"]],
		["gfx, proportional", [f.dejavu], ["-s", "12", "-a", "gfx", "--proportional", "-n", "128", "-o", "o.h",
			"DejaVuSansMono.ttf"]],
		["machine map", [f.psf1], ["-c", "c64-petscii", "-n", "128", "-o", "o.raw", "Lat15-Fixed16.psf.gz"]],
		["map file", [f.psf1, f.acm], ["-c", "CP1251.acm.gz", "-o", "o.raw", "Lat15-Fixed16.psf.gz"]],
		["raw to standard output", [f.psf1], ["-q", "-o", "-", "Lat15-Fixed16.psf.gz"]],
		["the list of pages", [], ["--list-codepages"]],
		["help and version", [], ["--help"]],
		["version", [], ["--version"]],
		["no font", [], ["-o", "o.raw"]],
		["an unknown option", [f.psf1], ["--nonsense", "Lat15-Fixed16.psf.gz"]],
		["a multi-byte set refused", [f.psf1], ["-c", "UTF-8", "-o", "o.raw", "Lat15-Fixed16.psf.gz"]],
		["an unknown page refused", [f.psf1], ["-c", "no-such-page", "-o", "o.raw", "Lat15-Fixed16.psf.gz"]],
		["a size too large refused", [f.ttf], ["-s", "200", "-o", "o.raw", "TerminusTTF-4.46.0.ttf"]],
		["not a font", [f.acm], ["-o", "o.raw", "CP1251.acm.gz"]],
	];

	// A font of each kind, with what it needs to be read.
	const kinds = [
		["PSF1", f.psf1, []], ["PSF2", f.psf2, []], ["PCF", f.pcf, []], [".hex", f.hex, []],
		["TrueType", f.ttf, ["-s", "16"]], ["TrueType outlines", f.dejavu, ["-s", "14"]], ["OpenType", f.otf, ["-s", "16"]],
		["Windows .fon", f.fon, []], ["text drawing", f.text, []], ["raw", f.raw, ["-h", "8"]],
		["sheet", "sheet.png", []], ["BDF", "lat.bdf", []],
	];

	function folderFiles(dir, given) {
		const files = {};
		for (const name of fs.readdirSync(dir).sort()) {
			const p = path.join(dir, name);
			const st = fs.statSync(p);
			if (!st.isFile()) continue;
			const data = fs.readFileSync(p);
			if (given[name] && Buffer.compare(data, given[name]) === 0) continue;
			files[name] = {data, mode: st.mode & 0o7777};
		}
		return files;
	}

	function runNative(files, args) {
		const dir = fs.mkdtempSync(path.join(os.tmpdir(), "rawfont-parity-"));
		for (const [name, data] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), data);
		const r = spawnSync(native, args, {cwd: dir, env: {...process.env, LC_ALL: "C.UTF-8"}});
		const result = {status: r.status, stdout: r.stdout, stderr: r.stderr, files: folderFiles(dir, files)};
		fs.rmSync(dir, {recursive: true, force: true});
		return result;
	}

	// The inputs rawfont makes, by name.
	function makeInputs() {
		const inputs = {};
		for (const m of made) {
			const [font, args] = m.from;
			const r = runNative({[path.basename(font)]: fs.readFileSync(font)}, [...args, path.basename(font)]);
			if (r.status !== 0 || !r.files[m.name]) throw new Error("could not make " + m.name + ": " + r.stderr);
			inputs[m.name] = r.files[m.name].data;
		}
		return inputs;
	}
	// The files of a case: its fonts, and the inputs made that it names.
	function filesOf(fonts, args, inputs) {
		const files = {};
		for (const font of fonts) files[path.basename(font)] = fs.readFileSync(font);
		for (const name of Object.keys(inputs)) if (args.includes(name)) files[name] = inputs[name];
		return files;
	}

	function differences(a, b) {
		const d = [];
		if (a.status !== b.status) d.push("status " + a.status + " natively, " + b.status + " in the browser's build");
		for (const s of ["stdout", "stderr"])
			if (Buffer.compare(Buffer.from(a[s]), Buffer.from(b[s])) !== 0)
				d.push(s + " differs:\n  native: " + JSON.stringify(Buffer.from(a[s]).toString().slice(0, 400)) +
					"\n  browser: " + JSON.stringify(Buffer.from(b[s]).toString().slice(0, 400)));
		const names = new Set([...Object.keys(a.files), ...Object.keys(b.files)]);
		for (const n of names) {
			const x = a.files[n], y = b.files[n];
			if (!x || !y) d.push(n + " written only " + (x ? "natively" : "in the browser's build"));
			else if (Buffer.compare(Buffer.from(x.data), Buffer.from(y.data)) !== 0) d.push(n + " differs in its bytes");
			else if (x.mode !== y.mode) d.push(n + " mode " + x.mode.toString(8) + " natively, " + y.mode.toString(8));
		}
		return d;
	}

	return {cases, kinds, runNative, makeInputs, filesOf, differences};
};
