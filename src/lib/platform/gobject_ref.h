#pragma once
// Owns one GObject reference.

#include <glib-object.h>

#include <utility>

namespace velora_crm_lib {

template <typename T>
class gobject_ref {
 public:
  gobject_ref() = default;
  // Takes over a reference the caller already holds (a "transfer full" return value).
  static gobject_ref adopt(T* object) {
    gobject_ref r;
    r.object_ = object;
    return r;
  }
  gobject_ref(const gobject_ref&) = delete;
  gobject_ref& operator=(const gobject_ref&) = delete;
  gobject_ref(gobject_ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  gobject_ref& operator=(gobject_ref&& other) noexcept {
    if (this != &other) {
      reset();
      object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
  }
  ~gobject_ref() { reset(); }

  void reset() {
    if (object_ != nullptr) g_object_unref(std::exchange(object_, nullptr));
  }
  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

}  // namespace velora_crm_lib
