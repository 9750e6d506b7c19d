/*
 * Serves the front end's embedded files. A request path is mapped to a stored path, and the entry
 * is looked up in an AssetStore. Its brotli bytes are decoded, and a MIME type is chosen from the
 * extension. HTML replies also get the content security policy inserted as a meta element right
 * after the opening head tag. Every step reports failure through Result, so serve_asset passes on
 * either the not-found text or the decoder's error.
 */
#include "assets.h"

#include <algorithm>
#include <array>
#include <cctype>

#include <brotli/decode.h>

#include "text.h"

namespace yut {

namespace {

// Escapes only what could end or break a double-quoted attribute value. Each character is handled
// once, so an & always becomes &amp; even when it already starts an entity; a"b becomes a&quot;b.
std::string escape_attribute(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '"':
      out += "&quot;";
      break;
    case '<':
      out += "&lt;";
      break;
    default:
      out += c;
    }
  }
  return out;
}

} // namespace

Result<std::string> brotli_decode(std::string_view compressed) {
  BrotliDecoderState *state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (state == nullptr) {
    return fail("brotli: out of memory");
  }
  std::string out;
  // Output goes through one 64 KiB buffer that is refilled on each pass. The loop continues only
  // while the decoder reports the buffer was too small, and each pass appends just the bytes
  // written, buffer.size() - available_out.
  std::array<std::uint8_t, 64 * 1024> buffer{};
  const auto *next_in = reinterpret_cast<const std::uint8_t *>(compressed.data());
  std::size_t available_in = compressed.size();
  BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    std::uint8_t *next_out = buffer.data();
    std::size_t available_out = buffer.size();
    result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out,
                                           &next_out, nullptr);
    out.append(reinterpret_cast<const char *>(buffer.data()), buffer.size() - available_out);
  }
  // Success needs both a finished stream and no leftover input. A stream that stops early leaves
  // the loop with a needs-more-input result and is reported as truncated.
  const bool whole = result == BROTLI_DECODER_RESULT_SUCCESS && available_in == 0;
  // The error text is read before the state is destroyed, since the code is taken from that state.
  const std::string error = result == BROTLI_DECODER_RESULT_ERROR
                                ? BrotliDecoderErrorString(BrotliDecoderGetErrorCode(state))
                                : "truncated stream";
  BrotliDecoderDestroyInstance(state);
  if (!whole) {
    return fail("brotli: " + error);
  }
  return out;
}

std::string asset_path(std::string_view request_path) {
  if (request_path.empty() || request_path == "/") {
    return "/index.html";
  }
  // A relative path such as "app.js" becomes "/app.js", matching stored paths, which start with a
  // slash.
  if (request_path.front() != '/') {
    // Appending rather than "/" + std::string(...): g++ 12 at -O3 reports a false overlapping
    // copy in that operator+ (-Wrestrict), which fails a build with warnings as errors.
    std::string path(1, '/');
    path += request_path;
    return path;
  }
  return std::string(request_path);
}

std::string_view content_type(std::string_view path) {
  static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
      {".html", "text/html;charset=utf-8"},
      {".js", "text/javascript;charset=utf-8"},
      {".mjs", "text/javascript;charset=utf-8"},
      {".css", "text/css;charset=utf-8"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".ttf", "font/ttf"},
      {".otf", "font/otf"},
      {".txt", "text/plain;charset=utf-8"},
      {".wasm", "application/wasm"},
  };
  // The path is compared through ascii_lower, so "LOGO.PNG" finds ".png". The first extension it
  // ends with wins, and anything unmatched is served as raw bytes.
  const std::string name = ascii_lower(path);
  for (const auto &[extension, type] : kTypes) {
    if (name.ends_with(extension)) {
      return type;
    }
  }
  return "application/octet-stream";
}

std::string inject_csp(std::string_view html, std::string_view csp) {
  const std::string meta =
      R"(<meta http-equiv="Content-Security-Policy" content=")" + escape_attribute(csp) + "\">";
  const std::string lowered = ascii_lower(html);
  // Tags that merely start with "<head", such as "<header>", are skipped. The character after the
  // five letters must be '>' or white space, as in "<head>" or "<HEAD lang=en>".
  std::size_t head = lowered.find("<head");
  while (head != std::string::npos) {
    const char after = head + 5 < lowered.size() ? lowered[head + 5] : '\0';
    if (after == '>' || std::isspace(static_cast<unsigned char>(after)) != 0) {
      break;
    }
    head = lowered.find("<head", head + 5);
  }
  // The meta element goes right after the '>' that closes the head tag. With no head tag, or none
  // that is closed, it is placed before the whole page instead.
  const std::size_t end = head == std::string::npos ? std::string::npos : html.find('>', head);
  if (end == std::string::npos) {
    return meta + std::string(html);
  }
  std::string out(html.substr(0, end + 1));
  out += meta;
  out += html.substr(end + 1);
  return out;
}

Result<ServedAsset> serve_asset(const AssetStore &store, std::string_view request_path,
                                std::string_view csp) {
  const std::string path = asset_path(request_path);
  const EmbeddedAsset *asset = store.find(path);
  if (asset == nullptr) {
    return fail("not found: " + path);
  }
  auto body = brotli_decode(asset->compressed);
  if (!body) {
    return fail(body.error());
  }
  const std::string_view type = content_type(path);
  if (type.starts_with("text/html")) {
    return ServedAsset{inject_csp(*body, csp), std::string(type)};
  }
  return ServedAsset{std::move(*body), std::string(type)};
}

} // namespace yut
