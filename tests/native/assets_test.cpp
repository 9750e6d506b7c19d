/*
 * Tests of the embedded front-end files. They cover Brotli decoding of streams encoded here,
 * mapping request paths to stored names and content types, inserting a Content-Security-Policy
 * meta tag into HTML, and serving through an AssetStore of compressed entries. The start page
 * gains the policy; other files come back decoded and otherwise unchanged.
 */
#include <brotli/encode.h>
#include <gtest/gtest.h>

#include "assets.h"

namespace yut {
namespace {

std::string compress(const std::string &text) {
  // The buffer gets the encoder's worst-case size plus slack. Its length goes in through `size`,
  // and the string is cut to the length the encoder writes back; the first argument is quality
  // level 5.
  std::string out(BrotliEncoderMaxCompressedSize(text.size()) + 16, '\0');
  std::size_t size = out.size();
  EXPECT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                                    reinterpret_cast<const std::uint8_t *>(text.data()), &size,
                                    reinterpret_cast<std::uint8_t *>(out.data())));
  out.resize(size);
  return out;
}

TEST(Brotli, RoundTripsAndRefusesDamage) {
  std::string big;
  for (int i = 0; i < 200000; ++i) {
    // 7919 mod 26 is 15, so each letter is 15 places after the one before, wrapping at z. The
    // 200000-byte input is one 26-letter cycle repeated.
    big += static_cast<char>('a' + (i * 7919) % 26);
  }
  for (const std::string &text : {std::string(), std::string("x"), big}) {
    EXPECT_EQ(brotli_decode(compress(text)), text);
  }
  const std::string packed = compress(big);
  // Half a stream, a stream with bytes after its end, and text never compressed must all fail
  // rather than give partial output.
  EXPECT_FALSE(brotli_decode(packed.substr(0, packed.size() / 2)));
  EXPECT_FALSE(brotli_decode(packed + "trailing"));
  EXPECT_FALSE(brotli_decode("not brotli at all"));
}

TEST(Assets, PathsAndTypes) {
  // The empty path and "/" both name the start page, and a missing leading slash is added.
  EXPECT_EQ(asset_path(""), "/index.html");
  EXPECT_EQ(asset_path("/"), "/index.html");
  EXPECT_EQ(asset_path("/assets/a.js"), "/assets/a.js");
  EXPECT_EQ(asset_path("assets/a.js"), "/assets/a.js");
  // Extensions match case-insensitively (".JS"), text types carry a UTF-8 charset, and a path with
  // no extension falls back to a generic byte type.
  const std::pair<const char *, const char *> types[] = {
      {"/index.html", "text/html;charset=utf-8"},
      {"/a/b.JS", "text/javascript;charset=utf-8"},
      {"/s.css", "text/css;charset=utf-8"},
      {"/f.woff2", "font/woff2"},
      {"/i.svg", "image/svg+xml"},
      {"/i.png", "image/png"},
      {"/noext", "application/octet-stream"},
  };
  for (const auto &[path, type] : types) {
    EXPECT_EQ(content_type(path), type) << path;
  }
}

// The meta tag goes straight after the opening head tag. That tag's name matches
// case-insensitively and may carry attributes, and double quotes in the policy are written as
// &quot;. With no head tag the meta tag goes at the very start, and "<header>" does not count as
// one.
TEST(Assets, PolicyGoesFirstInTheHead) {
  const std::string meta =
      R"(<meta http-equiv="Content-Security-Policy" content="default-src 'self' &quot;x&quot;">)";
  const std::string csp = R"(default-src 'self' "x")";
  EXPECT_EQ(inject_csp("<html><head><script></script></head></html>", csp),
            "<html><head>" + meta + "<script></script></head></html>");
  EXPECT_EQ(inject_csp("<HEAD lang=\"en\">x", csp), "<HEAD lang=\"en\">" + meta + "x");
  // A <header> is not the head.
  EXPECT_EQ(inject_csp("<header>h</header>", csp), meta + "<header>h</header>");
}

TEST(Assets, ServesDecodedFiles) {
  const std::string page = compress("<head></head>");
  const std::string script = compress("console.log(1)");
  const EmbeddedAsset files[] = {{"/index.html", page}, {"/assets/a.js", script}};
  const AssetStore store(files);
  auto index = serve_asset(store, "/", "default-src 'self'");
  ASSERT_TRUE(index);
  EXPECT_EQ(index->content_type, "text/html;charset=utf-8");
  EXPECT_NE(index->body.find("Content-Security-Policy"), std::string::npos);
  auto js = serve_asset(store, "/assets/a.js", "x");
  ASSERT_TRUE(js);
  EXPECT_EQ(js->body, "console.log(1)");
  // A path climbing with ".." is looked up as given and is simply not found; the error repeats the
  // path.
  EXPECT_EQ(serve_asset(store, "/../etc/passwd", "x").error(), "not found: /../etc/passwd");
}

} // namespace
} // namespace yut
