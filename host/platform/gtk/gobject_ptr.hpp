// Owners for GLib handles, so no code path unrefs or frees by hand.
#pragma once

#include <glib-object.h>

#include <memory>
#include <utility>

namespace wexly::gtk {

struct GObjectUnref {
    void operator()(gpointer object) const {
        if (object) g_object_unref(object);
    }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GFree {
    void operator()(gpointer memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<gchar, GFree>;

struct GErrorFree {
    void operator()(GError* error) const {
        if (error) g_error_free(error);
    }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct GBytesUnref {
    void operator()(GBytes* bytes) const {
        if (bytes) g_bytes_unref(bytes);
    }
};
using GBytesPtr = std::unique_ptr<GBytes, GBytesUnref>;

// For out-parameters: `call(&out_error.pointer)` then adopt.
class GErrorSlot {
public:
    GError** out() { return &raw_; }
    GErrorPtr take() { return GErrorPtr(std::exchange(raw_, nullptr)); }
    ~GErrorSlot() { take(); }

private:
    GError* raw_ = nullptr;
};

}  // namespace wexly::gtk
