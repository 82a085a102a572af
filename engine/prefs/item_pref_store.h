#pragma once
#include <memory>
#include <string>

#include "engine/prefs/item_storage.h"
#include "engine/prefs/pref_store.h"

namespace engine {

// The preference store over named items (how the browser build keeps it in the page's local
// storage). One item a key, named `prefix` + key, holding the kind and the value as text:
// "i:7", "f:0.300000012", "s:1|2|3". Bytes a browser would not keep exactly (NUL, broken
// UTF-8) and '%' are written as %XX, in names and values, so every key and value comes
// back byte for byte.
//
// As the file store does: values are mirrored in memory; every change is handed to the
// storage before the call returns, and one the storage refuses stays readable and is
// written again with the next change (synced() is false meanwhile). An item under the
// prefix that is not a value of ours is logged as an error and moved out of the store (for
// the prefix "windlass/prefs/" to "windlass/prefs.broken/<key>"); its key reads the default.
// `path` is what path() reports.
std::unique_ptr<PrefStore> OpenItemPrefStore(std::unique_ptr<ItemStorage> items, std::string prefix,
                                             std::string path);

}  // namespace engine
