// The front end's files compiled into the program: each stored brotli-compressed under its path
// ("/index.html", "/assets/index-....js"), decoded when a page asks for it.
#pragma once
#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "result.h"

namespace yut {

struct EmbeddedAsset {
  std::string_view path;       // "/" first
  std::string_view compressed; // brotli
};

class AssetStore {
public:
  AssetStore() = default;
  explicit AssetStore(std::span<const EmbeddedAsset> assets) : assets_(assets) {}
  // The file stored under `path`, or nullptr. Defined here so that holding a store needs no
  // decoder (the Windows core has none).
  const EmbeddedAsset *find(std::string_view path) const {
    const auto found =
        std::ranges::find_if(assets_, [&](const EmbeddedAsset &a) { return a.path == path; });
    return found == assets_.end() ? nullptr : &*found;
  }
  std::size_t size() const { return assets_.size(); }

private:
  std::span<const EmbeddedAsset> assets_;
};

// Brotli-decoded bytes; a stream that is not whole or not brotli fails.
Result<std::string> brotli_decode(std::string_view compressed);

// The stored path a request path names: the start page for "" and "/".
std::string asset_path(std::string_view request_path);

// The MIME type served for a path, by its extension.
std::string_view content_type(std::string_view path);

// The page with the policy as a meta element at the start of its head, before any script.
std::string inject_csp(std::string_view html, std::string_view csp);

struct ServedAsset {
  std::string body;
  std::string content_type;
};

// The reply to a request for `request_path`: the decoded file, the policy set in HTML pages.
// Errors: "not found: <path>" or the decoder's text.
Result<ServedAsset> serve_asset(const AssetStore &store, std::string_view request_path,
                                std::string_view csp);

} // namespace yut
