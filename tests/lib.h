// The rawfont library's headers, for the tests that call it in process:
// the one place that names them, so that a change in how the library's
// headers are cut is made here alone.
#ifndef ONOFF_TESTS_LIB_H
#define ONOFF_TESTS_LIB_H

#include "cells/cells.h"
#include "font.h"
#include "page/page.h"
#include "read/read.h"

#endif
