// A long text held as the pieces it arrived in, in order. A child's whole output is kept this way:
// joining it as it grows would copy it over and over, and the reply that carries it copies it once
// anyway while escaping it.
#pragma once
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace yut {

class TextPieces {
public:
  TextPieces() = default;
  // A text as its own single piece (short texts, tests).
  TextPieces(std::string text);
  TextPieces(const char *text);
  explicit TextPieces(std::vector<std::string> pieces);

  const std::vector<std::string> &pieces() const { return pieces_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // The whole text in one piece.
  std::string joined() const;

  // Compares the texts, however they are cut into pieces.
  friend bool operator==(const TextPieces &a, const TextPieces &b);
  friend std::ostream &operator<<(std::ostream &out, const TextPieces &text);

private:
  bool equals(std::string_view text) const;

  std::vector<std::string> pieces_;
  std::size_t size_ = 0;
};

} // namespace yut
