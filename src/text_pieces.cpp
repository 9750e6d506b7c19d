/*
 * Holds a text as a list of strings plus their summed length, kept in step by the constructors.
 * Joining, comparing and printing all walk the pieces in order, so two texts compare equal however
 * each was cut.
 */
#include "text_pieces.h"

#include <utility>

namespace yut {

TextPieces::TextPieces(std::string text) : size_(text.size()) {
  // An empty string adds no piece, so TextPieces("") has an empty pieces() list and a size of 0.
  if (!text.empty())
    pieces_.push_back(std::move(text));
}

TextPieces::TextPieces(const char *text) : TextPieces(std::string(text)) {}

TextPieces::TextPieces(std::vector<std::string> pieces) : pieces_(std::move(pieces)) {
  for (const auto &piece : pieces_)
    size_ += piece.size();
}

std::string TextPieces::joined() const {
  if (pieces_.size() == 1)
    return pieces_.front();
  std::string out;
  out.reserve(size_);
  for (const auto &piece : pieces_)
    out.append(piece);
  return out;
}

bool TextPieces::equals(std::string_view b) const {
  if (size_ != b.size())
    return false;
  for (const auto &piece : pieces_) {
    // Each piece is matched against the front of b, which then drops that many bytes. The size
    // check above keeps every compare inside b.
    if (b.compare(0, piece.size(), piece) != 0)
      return false;
    b.remove_prefix(piece.size());
  }
  return true;
}

bool operator==(const TextPieces &a, const TextPieces &b) {
  return a.size_ == b.size_ && a.equals(b.joined());
}

std::ostream &operator<<(std::ostream &out, const TextPieces &text) {
  for (const auto &piece : text.pieces_)
    out << piece;
  return out;
}

} // namespace yut
