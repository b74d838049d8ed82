// The conversion a request asks for: the outputs checked before any work,
// the font read, the glyphs placed in cells, every output written at once,
// and the report.
#include "run.h"

#include <algorithm>
#include <list>

#include "io/input.h"
#include "io/output.h"
#include "report.h"

namespace rawfont {

namespace {

// The files written, in the order their data is made: -o's, the sheet's,
// the C header's.  A sheet may go to a terminal, as it always could.
std::vector<Target> targets(const Request &r)
{
	std::vector<Target> t{{r.output, "-o", r.out->binary}};
	if (!r.sheet.empty())
		t.push_back({r.sheet, "--sheet", false});
	if (!r.src.headerpath.empty())
		t.push_back({r.src.headerpath, "--header", false});
	return t;
}

// The glyphs an output of every glyph writes of a font under -c font:
// all of them, in the font's own order where its glyphs know their
// characters (or it has no codes), else up to its last code that has a
// glyph.
int everyglyph(const Request &r, const Font &read, Layout &lay)
{
	lay.byglyph = read.charsof || !read.bycode;
	long most = std::max(read.glyphs, 512L);
	if (r.count > most)
		refuse("-n " + std::to_string(r.count) + ": the font holds " + std::to_string(read.glyphs) + " glyphs");
	if (r.count)
		return r.count;
	const long limit = r.out->most;
	long count = std::clamp(read.glyphs, 1L, limit);
	if (!lay.byglyph)
		for (count = std::clamp(std::max(count, read.lastcode ? read.lastcode() + 1 : 256L), 256L, limit);
		     count > 1 && read.bycode(static_cast<uint32_t>(count - 1)) == noglyph;)
			count--;
	return static_cast<int>(count);
}

// The layout the request asks of the font read under the page.
Layout layoutof(const Request &r, const Font &read, const Page &page)
{
	Layout lay;
	lay.count = r.count ? r.count : 256;
	lay.further = r.out->everyglyph;
	if (r.out->everyglyph && page.font)
		lay.count = everyglyph(r, read, lay);
	lay.cellheight = r.cellheight;
	lay.cellwidth = r.cellwidth;
	lay.crop = r.crop;
	lay.raise = r.raise;
	lay.advances = r.proportional;
	lay.boxes = r.boxes;
	// A format of glyphs of two widths: each glyph of a proportional face
	// as wide as it advances, in a cell of the wider.
	if (r.out->glyphwidths && (read.proportional || !read.width)) {
		lay.advances = true;
		lay.cellwidth = r.cellwidth ? r.cellwidth : 16;
	}
	// A format that keeps each glyph in its own box: the widest cell, so
	// that no ink past an advance is cut, and the font's own box drawing
	// glyphs (drawn ones would fill that cell), unless the cell's width or
	// --draw-boxes is asked.
	if (r.out->ownboxes && !r.cellwidth && r.boxes == Layout::outlineboxes) {
		lay.cellwidth = maxwidth;
		lay.boxes = Layout::fontboxes;
	}
	return lay;
}

// The fallback fonts, each at one size: its own, or `pixels` where it has
// several (the size of the font, or the cell's height); a failure names
// the fallback; bytes keeps what each was read from, for the fonts that
// read their glyphs from it as they are asked for.
std::vector<Font> readfallbacks(const std::vector<std::string> &paths, int pixels, std::list<std::string> &bytes)
{
	std::vector<Font> fonts;
	for (const std::string &path : paths)
		try {
			bytes.push_back(readinput(path));
			Face face = loadfont(bytes.back(), path, 0, pixels);
			fonts.push_back(face.sized() ? face.font : face.sizes.at(pixels));
			if (!fonts.back().bychar)
				fail("a fallback font must say which characters its glyphs are: this one " +
				     fonts.back().nochars);
		} catch (const Failure &e) {
			failon(path, e.msg);
		}
	return fonts;
}

// The outputs' bytes, in the order of targets(), and what the report
// says of them.
std::vector<std::string> writeall(const Request &r, const Cells &c, const Font &f, Outcome &done)
{
	Source src = r.src;
	src.dialect = r.out->dialect;
	src.title = describe(f);
	// the codes written: source text's range, else every cell
	done.first = src.dialect ? src.first : 0;
	done.last = src.dialect ? src.last : c.count - 1;
	Writing how{f, r.output, src, r.scale, r.rendering.bpp, r.compress};
	FontFile file = r.out->write(c, how);
	done.wrote = std::move(file.what);
	done.next = std::move(file.next);
	done.notes = std::move(file.notes);
	std::vector<std::string> outputs;
	outputs.push_back(std::move(file.data)); // moved, as a list would copy it
	if (!r.sheet.empty())
		outputs.push_back(outputof(Output::pngsheet).write(c, how).data);
	if (!src.headerpath.empty())
		outputs.push_back(cheader(c, src));
	return outputs;
}

} // namespace

void run(const Request &r)
{
	std::vector<std::string> inputs{r.font};
	inputs.insert(inputs.end(), r.fallbacks.begin(), r.fallbacks.end());
	checkoutputs(targets(r), inputs);
	bool gunzipped = false;
	std::string data = readinput(r.font, &gunzipped);
	convert(r, data, gunzipped);
}

void convert(const Request &r, const std::string &data, bool gunzipped)
{
	Face face = loadfont(data, r.font, r.rows, r.size, r.width, gunzipped, r.grid, r.shifted, r.rendering);
	const Font &read = face.font;
	Page page = r.page ? *r.page : findpage(read.defaultpage), own;
	const Page *from = r.from ? &*r.from : ownpage(read, own) ? &own : nullptr;
	Layout lay = layoutof(r, read, page);
	checkcount(page, lay); // before the fit draws a glyph of each code
	Outcome done;
	done.output = r.output;
	done.out = r.out;
	done.crop = r.crop;
	Font f = read;
	if (!face.sized()) { // no size given: the largest that fits
		Fit fit = fitsize(face.sizes, page, from, lay);
		f = std::move(fit.font);
		lay = fit.layout;
		done.fitted = f.size;
		done.fitwhy = fit.why;
	}
	if (r.out->advances && f.proportional)
		lay.advances = true;
	// The fallbacks at the font's size, else the cell's rows, once those
	// are known to be a cell's.
	int rows = checkrows(f, lay);
	std::list<std::string> fallbackbytes;
	std::vector<Font> fallbacks = readfallbacks(r.fallbacks, f.size ? f.size : rows, fallbackbytes);
	std::vector<const Font *> others;
	for (const Font &fb : fallbacks)
		others.push_back(&fb);
	Cells c = makecells(f, page, from, lay, others);
	writeouts(targets(r), writeall(r, c, f, done));
	if (!r.quiet)
		report(f, c, done);
}

} // namespace rawfont
