// The page in headless Chromium, driven as a user would: a font picked in
// the file input, controls set, the report read, the sheet, the line of
// text and the download checked against the native program running the
// page's own command line; screenshots saved.  With --bench, the times
// alone: the page ready, and conversions against the native program.
//   node web/test/browser.js BUILD-WEB NATIVE-RAWFONT [--bench [--runs=N]]
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const {spawnSync} = require("child_process");
const crypto = require("crypto");
const {launch, serve} = require("./cdp.js");

const [out, native] = process.argv.slice(2, 4).map((p) => path.resolve(p));
const table = require("./cases.js")(path.resolve(__dirname, "../.."), native);
const bench = process.argv.includes("--bench");
const runs = Number((process.argv.find((a) => a.startsWith("--runs=")) || "--runs=15").slice(7));
const shots = path.join(out, "screenshots");
const fonts = {
	console: "/usr/share/consolefonts/Lat15-Fixed16.psf.gz",
	truetype: "/usr/share/fonts/truetype/terminus/TerminusTTF-4.46.0.ttf",
	dejavu: "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
};

let passed = 0, failed = 0;
function check(what, ok, detail) {
	if (ok) passed++;
	else failed++;
	console.log((ok ? "ok   " : "FAIL ") + what + (ok || detail === undefined ? "" : ": " + detail));
}

// The page's command line, run by the shell in a folder holding the font
// (with sheet, also the sheet the page draws): its files, report and
// status.
function runCommand(command, font, sheet) {
	const dir = fs.mkdtempSync(path.join(os.tmpdir(), "rawfont-browser-"));
	fs.copyFileSync(font, path.join(dir, path.basename(font)));
	const line = sheet ? command.replace(/^rawfont /, "rawfont --sheet sheet.png ") : command;
	const bin = fs.mkdtempSync(path.join(os.tmpdir(), "rawfont-bin-"));
	fs.symlinkSync(native, path.join(bin, "rawfont"));
	const started = process.hrtime.bigint();
	const r = spawnSync("sh", ["-c", line], {cwd: dir, env: {...process.env, PATH: bin + ":" + process.env.PATH}});
	const ms = Number(process.hrtime.bigint() - started) / 1e6;
	const files = {};
	for (const n of fs.readdirSync(dir)) if (n !== path.basename(font)) files[n] = fs.readFileSync(path.join(dir, n));
	fs.rmSync(dir, {recursive: true, force: true});
	fs.rmSync(bin, {recursive: true, force: true});
	return {status: r.status, stderr: r.stderr.toString(), files, ms};
}

// The native program's whole run of that command, the best of n.
function nativeTime(command, font, n) {
	const dir = fs.mkdtempSync(path.join(os.tmpdir(), "rawfont-time-"));
	fs.copyFileSync(font, path.join(dir, path.basename(font)));
	const args = words(command).slice(1);
	let best = Infinity;
	for (let i = 0; i < n; i++) {
		const started = process.hrtime.bigint();
		spawnSync(native, args, {cwd: dir});
		best = Math.min(best, Number(process.hrtime.bigint() - started) / 1e6);
	}
	fs.rmSync(dir, {recursive: true, force: true});
	return best;
}
// The words of a line the page wrote (bare words and '...' only).
function words(line) {
	const w = [];
	const re = /'((?:[^']|'\\'')*)'|(\S+)/g;
	for (let m; (m = re.exec(line));) w.push(m[1] !== undefined ? m[1].replace(/'\\''/g, "'") : m[2]);
	return w;
}

async function open(browser, srv, width) {
	const page = await browser.newPage();
	await page.send("Page.enable");
	await page.send("Runtime.enable");
	page.on("Runtime.exceptionThrown", (m) => check("no exception in the page", false,
		JSON.stringify(m.exceptionDetails.exception && m.exceptionDetails.exception.description)));
	await page.send("Emulation.setDeviceMetricsOverride", {width, height: 900, deviceScaleFactor: 1, mobile: false});
	await page.send("Page.navigate", {url: srv.url});
	await page.until("document.documentElement.dataset.ready === '1'");
	return page;
}

async function pick(page, font) {
	// Emptied first, so that picking the same file again is a change.
	const before = await page.eval("document.getElementById('font').value = '', document.documentElement.dataset.converted || '0'");
	const doc = await page.send("DOM.getDocument");
	const {nodeId} = await page.send("DOM.querySelector", {nodeId: doc.root.nodeId, selector: "#font"});
	await page.send("DOM.setFileInputFiles", {nodeId, files: [font]});
	await converted(page, before);
}
// Waits for the conversion after `before` to end, set or refused.
async function converted(page, before) {
	await page.until(`!document.documentElement.dataset.busy &&
		((document.documentElement.dataset.converted || '0') !== '${before}' ||
		document.getElementById('report').classList.contains('failed'))`);
}
// Sets a control as typing or choosing would, then waits for the
// conversion it starts.
async function set(page, id, value) {
	const before = await page.eval("document.documentElement.dataset.converted || '0'");
	await page.eval(`(() => { document.getElementById('report').classList.remove('failed');
		const el = document.getElementById(${JSON.stringify(id)}); el.focus();
		if (el.tagName === 'SELECT') el.value = ${JSON.stringify(value)};
		else if (el.type === 'checkbox') el.checked = ${JSON.stringify(value)};
		else el.value = ''; })()`);
	if (typeof value === "string" && !(await page.eval(`document.getElementById(${JSON.stringify(id)}).tagName === 'SELECT'`)))
		await page.send("Input.insertText", {text: value});
	await page.eval(`document.getElementById(${JSON.stringify(id)}).dispatchEvent(new Event('change', {bubbles: true}))`);
	if (await page.eval("window.rawfontTimes.picked !== null")) await converted(page, before);
}

// What the page shows of the last conversion, the download and the sheet
// read back as bytes.
async function state(page) {
	return page.eval(`(async () => {
		const $ = (id) => document.getElementById(id);
		const bytes = async (url) => url ? Array.from(new Uint8Array(await (await fetch(url)).arrayBuffer())) : null;
		const a = $("download"), canvas = $("line");
		const px = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
		let ink = 0;
		for (let i = 0; i < px.length; i += 4) if (px[i] < 128) ink++;
		return {command: $("command").textContent, report: $("report").textContent,
			failed: $("report").classList.contains("failed"), href: a.getAttribute("href"), name: a.download,
			download: await bytes(a.getAttribute("href")), sheet: await bytes($("sheet").getAttribute("src")),
			sheetWidth: $("sheet").naturalWidth, ink, output: $("output").textContent,
			times: window.rawfontTimes};
	})()`);
}

// The page's conversion against its command line run natively.
async function compare(page, what, font, expectOk = true) {
	const s = await state(page);
	const n = runCommand(s.command, font);
	check(what + ": one line beginning rawfont, with -o and the font's name",
		/^rawfont .*-o \S+ .*\S$/.test(s.command) && !s.command.includes("\n") &&
		words(s.command).includes(path.basename(font)), s.command);
	check(what + ": the report as rawfont writes it", s.report === n.stderr,
		JSON.stringify(s.report) + " against " + JSON.stringify(n.stderr));
	check(what + ": " + (expectOk ? "converted" : "refused") + " as natively",
		(n.status === 0) === expectOk && s.failed === !expectOk, "native status " + n.status);
	if (!expectOk) {
		check(what + ": no download after a refusal", s.href === null, s.href);
		return s;
	}
	const name = words(s.command)[words(s.command).indexOf("-o") + 1];
	check(what + ": the download named as the command's output", s.name === name && /^blob:/.test(s.href || ""),
		s.name + " " + s.href);
	check(what + ": the download's bytes as the native output", n.files[name] && s.download &&
		Buffer.compare(Buffer.from(s.download), n.files[name]) === 0);
	const withSheet = runCommand(s.command, font, true);
	check(what + ": the sheet as the native one", s.sheetWidth > 0 && withSheet.files["sheet.png"] &&
		Buffer.compare(Buffer.from(s.sheet), withSheet.files["sheet.png"]) === 0);
	check(what + ": the line of text drawn", s.ink > 0);
	return s;
}

async function screenshot(page, name) {
	const shot = await page.send("Page.captureScreenshot", {format: "png", captureBeyondViewport: true});
	fs.mkdirSync(shots, {recursive: true});
	fs.writeFileSync(path.join(shots, name), Buffer.from(shot.data, "base64"));
}

async function test(browser, srv) {
	const page = await open(browser, srv, 1280);
	const ready = await page.eval("window.rawfontTimes.ready");
	check("the file input and #command there when the module is ready",
		await page.eval("!!document.querySelector('input[type=file]#font') && !!document.getElementById('command')"));
	await page.until("document.documentElement.dataset.helped === '1'");
	check("every control labelled", await page.eval(`Array.from(document.querySelectorAll('#options input, #options select'))
		.every((el) => el.labels && el.labels.length > 0 || el.closest('label'))`));
	check("the help is rawfont's", (await page.eval("document.querySelector('[data-help=\"-c\"]').textContent"))
		.startsWith("what the codes mean"));
	check("the code pages are rawfont's list", await page.eval("document.getElementById('pages').options.length") ===
		spawnSync(native, ["--list-codepages"]).stdout.toString().split("\n").filter(Boolean).length);
	check("the formats and dialects in rawfont's words", await page.eval(`['to:psf2', 'to:bdf', 'asm:ca65', 'asm:c']
		.every((v) => Array.from(document.getElementById('format').options).some((o) => o.value === v))`));

	await pick(page, fonts.console);
	const first = await compare(page, "a console font", fonts.console);
	await page.eval("document.getElementById('sample').scrollIntoView()");
	await screenshot(page, "page.png");

	await set(page, "format", "asm:ca65");
	await set(page, "codepage", "cp437");
	await set(page, "label", "myfont");
	const asm = await compare(page, "ca65 under cp437 with a label", fonts.console);
	check("the source shown", asm.output.includes("myfont"), asm.output.slice(0, 200));
	await screenshot(page, "source.png");

	await set(page, "format", "to:psf2");
	await set(page, "codepage", "");
	await pick(page, fonts.truetype);
	await set(page, "size", "16");
	await compare(page, "a TrueType face to PSF2", fonts.truetype);

	await set(page, "size", "200");
	const refused = await compare(page, "a size too large", fonts.truetype, false);
	check("the refusal in rawfont's words", /^rawfont: /.test(refused.report), refused.report);
	await screenshot(page, "refused.png");

	const narrow = await open(browser, srv, 320);
	await pick(narrow, fonts.console);
	check("readable at 320 pixels: nothing wider than the window",
		await narrow.eval("document.documentElement.scrollWidth <= 320"),
		await narrow.eval("document.documentElement.scrollWidth"));
	await screenshot(narrow, "page-320.png");
	await everyKindToEveryOutput(narrow);
	return {ready, first};
}

// Every kind of font of the parity table to every output the page offers,
// through the page's own worker, as natively: status, report, files.
async function everyKindToEveryOutput(page) {
	const inputs = table.makeInputs();
	const outputs = await page.eval("Array.from(document.getElementById('format').options, (o) => o.value)");
	const sha = (d) => crypto.createHash("sha256").update(d).digest("hex");
	for (const [kind, font, extra] of table.kinds) {
		const name = path.basename(font);
		const data = inputs[name] || fs.readFileSync(font);
		await page.eval(`(window.testFont = Uint8Array.from(atob(${JSON.stringify(Buffer.from(data).toString("base64"))}),
			(c) => c.charCodeAt(0)), 0)`);
		const wrong = [];
		for (const o of outputs) {
			const format = o === "raw" ? [] : o === "text" ? ["-t"] : o.startsWith("to:") ? ["--to", o.slice(3)]
				: ["-a", o.slice(4)];
			const args = [...extra, ...format, "-o", "o.out", name];
			const n = table.runNative({[name]: data}, args);
			const b = await page.eval(`(async () => {
				const r = await run({${JSON.stringify(name)}: window.testFont.slice()}, ${JSON.stringify(args)});
				const hex = async (d) => Array.from(new Uint8Array(await crypto.subtle.digest("SHA-256", d)),
					(x) => x.toString(16).padStart(2, "0")).join("");
				const files = {};
				for (const [k, f] of Object.entries(r.files)) files[k] = {sha: await hex(f.data), mode: f.mode};
				const t = new TextDecoder();
				return {status: r.status, stdout: t.decode(r.stdout), stderr: t.decode(r.stderr), files};
			})()`);
			const nf = {};
			for (const [k, f] of Object.entries(n.files)) nf[k] = {sha: sha(f.data), mode: f.mode};
			const same = n.status === b.status && Buffer.from(n.stdout).toString() === b.stdout &&
				Buffer.from(n.stderr).toString() === b.stderr && JSON.stringify(nf) === JSON.stringify(b.files);
			if (!same) wrong.push("rawfont " + args.join(" ") + ": native " + n.status + " " +
				JSON.stringify(Buffer.from(n.stderr).toString()) + ", in the page " + b.status + " " + JSON.stringify(b.stderr));
		}
		check(`${kind} to each of the ${outputs.length} outputs, in the page as natively`, wrong.length === 0,
			"\n  " + wrong.join("\n  "));
	}
}

// Loaded once, the page opens and converts with its server gone.
async function offline(browser) {
	const srv = await serve(out);
	const page = await open(browser, srv, 1280);
	await page.until("navigator.serviceWorker.controller !== null || (navigator.serviceWorker.ready.then(() => " +
		"window.swReady = true), window.swReady === true)");
	await srv.close();
	await page.send("Page.reload");
	await page.until("document.documentElement.dataset.ready === '1' && document.documentElement.dataset.helped === '1'");
	await pick(page, fonts.console);
	const s = await state(page);
	check("offline once loaded: the page opens and converts", s.href !== null && s.download && s.download.length === 4096,
		s.report);
}

// The times: the page ready, and from picking a file to the download set,
// against the native program's whole run of the same command.  Printed,
// not checked: a shared machine's times vary.
async function times(browser, srv, n) {
	const figures = [];
	const readies = [];
	for (let i = 0; i < n; i++) {
		const page = await open(browser, srv, 1280);
		readies.push(await page.eval("window.rawfontTimes.ready"));
		await page.send("Page.close").catch(() => {});
	}
	readies.sort((a, b) => a - b);
	figures.push(`page ready: median ${readies[n >> 1].toFixed(1)} ms, worst ${readies[n - 1].toFixed(1)} ms (${n} loads)`);
	const page = await open(browser, srv, 1280);
	await page.until("document.documentElement.dataset.helped === '1'");
	for (const [what, font, size] of [["console font", fonts.console, ""], ["TrueType face", fonts.dejavu, "16"]]) {
		await set(page, "size", size);
		const runs = [];
		let command = "";
		for (let i = 0; i < n; i++) {
			// A user's pause between two picks, in which the worker makes
			// its next instance.
			await new Promise((r) => setTimeout(r, 200));
			await pick(page, font);
			const s = await page.eval("({t: window.rawfontTimes, c: document.getElementById('command').textContent})");
			runs.push(s.t.converted - s.t.picked);
			command = s.c;
		}
		runs.sort((a, b) => a - b);
		const nat = nativeTime(command, font, Math.max(n, 10));
		figures.push(`${what}: page ${runs[n >> 1].toFixed(1)} ms (median of ${n}), native run ${nat.toFixed(1)} ms ` +
			`(best), ratio ${(runs[n >> 1] / nat).toFixed(2)}: ${command}`);
	}
	const wasm = fs.readFileSync(path.join(out, "rawfont.wasm"));
	const zlib = require("zlib");
	figures.push(`rawfont.wasm: ${wasm.length} bytes, ${zlib.brotliCompressSync(wasm).length} with brotli; ` +
		`rawfont.js ${fs.statSync(path.join(out, "rawfont.js")).size} bytes`);
	return figures;
}

(async () => {
	const srv = await serve(out);
	const browser = await launch();
	try {
		if (bench) {
			for (const line of await times(browser, srv, runs)) console.log(line);
			return;
		}
		await test(browser, srv);
		await offline(browser);
		for (const line of await times(browser, srv, 5)) console.log("figure: " + line);
		console.log("screenshots in " + shots);
	} finally {
		await browser.close();
		await srv.close();
	}
	console.log(passed + " passed, " + failed + " failed");
	process.exitCode = failed ? 1 : 0;
})().catch((e) => {
	console.error(e);
	process.exit(1);
});
