// The page: the font picked or dropped and the choices made become
// rawfont's words; the worker runs rawfont on them and the page shows what
// it wrote: the report, the sheet, a line of text in the cells, the output
// and its download, and the same conversion as a command line.
"use strict";

const $ = (id) => document.getElementById(id);
const times = (window.rawfontTimes = {ready: null, converted: null, picked: null});

// The worker and its runs, by id.
const worker = new Worker("worker.js");
const pending = new Map();
let lastId = 0;
function run(files, args) {
	return new Promise((resolve, reject) => {
		const id = ++lastId;
		pending.set(id, {resolve, reject});
		worker.postMessage({id, files, args});
	});
}
worker.onmessage = (ev) => {
	const m = ev.data;
	if (m.ready) return moduleReady();
	if (m.failed) return setStatus("rawfont could not be loaded: " + m.failed);
	const p = pending.get(m.id);
	pending.delete(m.id);
	if (m.error) p.reject(new Error(m.error));
	else p.resolve(m.result);
};

const text = new TextDecoder();
function setStatus(s) {
	$("status").textContent = s;
}

// rawfont's help, by option: "-c" and "--codepage" alike.
const help = new Map();
function readHelp(s) {
	let last = null;
	for (const line of s.split("\n")) {
		const m = line.match(/^ {2}(?:(-[A-Za-z0-9]), )?\s*(--[a-z-]+)?(?: \S+)?\s{2,}(\S.*)$/);
		if (m && (m[1] || m[2])) {
			last = {text: m[3]};
			if (m[1]) help.set(m[1], last);
			if (m[2]) help.set(m[2], last);
		} else if (last && /^ {10,}\S/.test(line)) {
			last.text += " " + line.trim();
		} else {
			last = null;
		}
	}
}
function listAfter(opt, word) {
	const h = help.get(opt);
	if (!h) return [];
	const at = h.text.indexOf(word);
	if (at < 0) return [];
	return h.text.slice(at + word.length).split(" (")[0].split(/,\s*/).map((w) => w.trim()).filter(Boolean);
}

async function moduleReady() {
	times.ready = performance.now();
	document.documentElement.dataset.ready = "1";
	setStatus(font ? "Converting…" : "Ready: pick a font.");
	const [h, pages] = await Promise.all([run({}, ["--help"]), run({}, ["--list-codepages"])]);
	readHelp(text.decode(h.stdout));
	for (const el of document.querySelectorAll("[data-help]")) {
		const entry = help.get(el.dataset.help);
		if (entry) el.textContent = entry.text;
		else el.closest(".field").hidden = true; // an option this rawfont has not
	}
	fill("formats", listAfter("--to", " of "));
	fill("dialects", listAfter("-a", " in "));
	const list = $("pages");
	const frag = document.createDocumentFragment();
	for (const name of text.decode(pages.stdout).split("\n"))
		if (name) frag.appendChild(new Option(name));
	list.appendChild(frag);
	document.documentElement.dataset.helped = "1";
}
function fill(id, words) {
	const group = $(id);
	for (const w of words) if (w !== "raw") group.appendChild(new Option(w, (id === "formats" ? "to:" : "asm:") + w));
}

// The font picked, and the choices as rawfont's words.
let font = null; // {name, data}
function formatOf() {
	const v = $("format").value;
	if (v.startsWith("to:")) return {kind: "to", name: v.slice(3)};
	if (v.startsWith("asm:")) return {kind: "asm", name: v.slice(4)};
	return {kind: v, name: v};
}
const extensions = {raw: ".raw", text: ".txt", psf: ".psf", psf1: ".psf", psf2: ".psf", bdf: ".bdf", hex: ".hex",
	ca65: ".s", acme: ".a", xa: ".a65", nasm: ".asm", gas: ".s", motorola: ".s", z80: ".asm", c: ".c", gfx: ".h"};
function outputName(f) {
	const base = font.name.replace(/\.gz$/i, "").replace(/\.[^.]*$/, "") || "font";
	const ext = extensions[f.name] || (f.kind === "asm" ? ".inc" : "." + f.name);
	let name = base + ext;
	if (name === font.name) name = base + ".out" + ext;
	return name;
}
function choices() {
	const f = formatOf();
	const args = [];
	if (f.kind === "text") args.push("-t");
	else if (f.kind === "to") args.push("--to", f.name);
	else if (f.kind === "asm") args.push("-a", f.name);
	$("sourceopts").disabled = f.kind !== "asm";
	for (const el of document.querySelectorAll("#options [data-opt]")) {
		if (el.closest(".field").hidden || el.closest("fieldset").disabled) continue;
		if (el.type === "checkbox") {
			if (el.checked) args.push(el.dataset.opt);
		} else if (el.value.trim() !== "") {
			args.push(el.dataset.opt, el.value.trim());
		}
	}
	const boxes = document.querySelector("input[name=boxes]:checked").value;
	if (boxes) args.push(boxes);
	const bits = document.querySelector("input[name=bits]:checked").value;
	if (bits && f.kind === "asm") args.push("--bits", bits);
	return {f, args};
}

// A word as a POSIX shell reads it back.
function quote(w) {
	return /^[A-Za-z0-9_.,:+@%\/=-]+$/.test(w) ? w : "'" + w.replace(/'/g, "'\\''") + "'";
}
// The font's name as an argument: one that begins with '-' after "--".
function fontArgs(name) {
	return name.startsWith("-") ? ["--", name] : [name];
}

// Each conversion has its number; only the last one's results are shown,
// and the page is busy until it has ended.
let generation = 0;
async function convert() {
	if (!font) return;
	const mine = ++generation;
	document.documentElement.dataset.busy = "1";
	try {
		await conversion(mine);
	} finally {
		if (mine === generation) delete document.documentElement.dataset.busy;
	}
}
async function conversion(mine) {
	const {f, args} = choices();
	const out = outputName(f);
	const words = [...args, "-o", out, ...fontArgs(font.name)];
	$("command").textContent = ["rawfont", ...words].map(quote).join(" ");
	setDownload(null);
	if (times.ready !== null) setStatus("Converting…");
	const files = {[font.name]: font.data};
	// The command itself first, so that the download is set as soon as
	// it can be; then the sheet, and the cells for the line of text.
	const r = await run(files, words);
	if (mine !== generation) return;
	const report = $("report");
	report.textContent = text.decode(r.stderr) + text.decode(r.stdout);
	report.classList.toggle("failed", r.status !== 0);
	const output = r.files[out];
	if (r.status === 0 && output) {
		setDownload(output.data, out);
		times.converted = performance.now();
		document.documentElement.dataset.converted = String(mine);
		setStatus("Converted: " + out + ", " + output.data.length + " bytes.");
		showOutput(f, out, output.data);
	} else {
		setStatus("rawfont refused it (status " + r.status + "): see the report.");
		$("output").textContent = "";
		showSheet(null);
		preview.glyphs = null;
		drawLine();
		return;
	}
	const sheet = await run(files, ["-q", "--sheet", "sheet.png", ...words]);
	if (mine !== generation) return;
	showSheet(sheet.status === 0 ? sheet.files["sheet.png"] : null);
	const drawn = args.filter((w, i) => w !== "-t" && !isFormatWord(args, i));
	const t = await run(files, ["-t", ...drawn, "-o", "cells.txt", "-q", ...fontArgs(font.name)]);
	if (mine !== generation) return;
	preview.glyphs = t.files["cells.txt"] ? readDrawing(text.decode(t.files["cells.txt"].data)) : null;
	drawLine();
}
// Whether args[i] is the output's format or its value, or a source text
// choice (the text drawing takes none of them).
function isFormatWord(args, i) {
	const sourceOnly = ["--to", "-a", "--bits", "--label", "--range", "--section", "--align", "--bpp"];
	const flags = ["--columns", "--scanrows", "--progmem", "--compress"];
	return sourceOnly.includes(args[i]) || sourceOnly.includes(args[i - 1]) || flags.includes(args[i]);
}

let downloadUrl = null;
function setDownload(data, name) {
	const a = $("download");
	if (downloadUrl) URL.revokeObjectURL(downloadUrl);
	downloadUrl = null;
	if (!data) {
		a.removeAttribute("href");
		a.textContent = "Download";
		$("outinfo").textContent = "";
		return;
	}
	downloadUrl = URL.createObjectURL(new Blob([data], {type: "application/octet-stream"}));
	a.download = name;
	a.textContent = "Download " + name;
	a.href = downloadUrl;
	$("outinfo").textContent = "(" + data.length + " bytes)";
}

let sheetUrl = null;
function showSheet(file) {
	const img = $("sheet");
	if (sheetUrl) URL.revokeObjectURL(sheetUrl);
	sheetUrl = null;
	if (!file) return img.removeAttribute("src");
	sheetUrl = URL.createObjectURL(new Blob([file.data], {type: "image/png"}));
	img.src = sheetUrl;
}

function showOutput(f, name, data) {
	const binary = f.kind === "raw" || (f.kind === "to" && !["bdf", "hex"].includes(f.name));
	const pre = $("output");
	if (!binary) {
		const limit = 64 * 1024;
		pre.textContent = text.decode(data.subarray(0, limit)) + (data.length > limit ? "\n…" : "");
		return;
	}
	let s = name + ": " + data.length + " bytes of " + f.name + "\n";
	for (let i = 0; i < Math.min(data.length, 256); i += 16) {
		const row = Array.from(data.subarray(i, i + 16), (b) => b.toString(16).padStart(2, "0"));
		s += i.toString(16).padStart(6, "0") + "  " + row.join(" ") + "\n";
	}
	if (data.length > 256) s += "…\n";
	pre.textContent = s;
}

// The line of text, drawn from the cells' text drawing: each glyph by the
// character its comment names, else by its code.
const preview = {glyphs: null};
function readDrawing(s) {
	const byChar = new Map(), byCode = [];
	let ch = null, rows = null;
	for (const line of s.split("\n")) {
		let m;
		if ((m = line.match(/^; U\+([0-9A-F]{4,6})/))) ch = parseInt(m[1], 16);
		else if ((m = line.match(/^glyph ([0-9a-f]+)/))) {
			rows = [];
			byCode[parseInt(m[1], 16)] = rows;
			if (ch !== null) byChar.set(ch, rows);
			ch = null;
		} else if (rows && /^[.#]+$/.test(line)) rows.push(line);
		else if (line === "") rows = null;
	}
	return {byChar, byCode};
}
function drawLine() {
	const canvas = $("line");
	const g = preview.glyphs;
	const ctx = canvas.getContext("2d");
	if (!g) {
		ctx.clearRect(0, 0, canvas.width, canvas.height);
		return;
	}
	const any = g.byCode.find(Boolean) || ["."];
	const w = any[0].length, h = any.length, scale = 2;
	const chars = Array.from($("sample").value);
	canvas.width = Math.max(1, chars.length * w * scale);
	canvas.height = h * scale;
	ctx.fillStyle = "#fff";
	ctx.fillRect(0, 0, canvas.width, canvas.height);
	ctx.fillStyle = "#000";
	chars.forEach((c, i) => {
		const cp = c.codePointAt(0);
		const rows = g.byChar.get(cp) || (g.byChar.size === 0 ? g.byCode[cp] : null);
		if (!rows) return;
		rows.forEach((row, y) => {
			for (let x = 0; x < row.length; x++)
				if (row[x] === "#") ctx.fillRect((i * w + x) * scale, y * scale, scale, scale);
		});
	});
}

// Picking and dropping.
async function pick(file) {
	if (!file) return;
	times.picked = performance.now();
	times.converted = null;
	font = {name: file.name, data: new Uint8Array(await file.arrayBuffer())};
	convert();
}
$("font").addEventListener("change", (e) => pick(e.target.files[0]));
const drop = document.body;
drop.addEventListener("dragover", (e) => {
	e.preventDefault();
	$("drop").classList.add("over");
});
drop.addEventListener("dragleave", () => $("drop").classList.remove("over"));
drop.addEventListener("drop", (e) => {
	e.preventDefault();
	$("drop").classList.remove("over");
	pick(e.dataTransfer.files[0]);
});
let timer = null;
$("options").addEventListener("input", () => {
	clearTimeout(timer);
	timer = setTimeout(convert, 150);
});
$("options").addEventListener("change", () => {
	clearTimeout(timer);
	convert();
});
$("options").addEventListener("submit", (e) => e.preventDefault());
$("sample").addEventListener("input", drawLine);
$("copy").addEventListener("click", () => navigator.clipboard && navigator.clipboard.writeText($("command").textContent));

// Offline once loaded: the page's files kept by its service worker.
if ("serviceWorker" in navigator && window.isSecureContext)
	window.addEventListener("load", () => navigator.serviceWorker.register("sw.js").catch(() => {}));
