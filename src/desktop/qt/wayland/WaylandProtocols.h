// The client glue that wayland-scanner generates for the protocols the
// layer line speaks. The layer shell's C header names a parameter
// `namespace`, a C++ keyword: it is renamed while that header is read.
#pragma once

#include <stddef.h>  // NOLINT(modernize-deprecated-headers): the headers are C
#include <stdint.h>  // NOLINT(modernize-deprecated-headers)
#include <wayland-client.h>

#define namespace layer_namespace  // NOLINT(cppcoreguidelines-macro-usage)
#include "wlr-layer-shell-unstable-v1-client.h"
#undef namespace

#include "single-pixel-buffer-v1-client.h"
#include "viewporter-client.h"
#include "xdg-output-unstable-v1-client.h"
