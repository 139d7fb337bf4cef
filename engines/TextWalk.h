#pragma once
// The walk through the source text shared by the mosaic engines: line index L and character
// position S (1-based; 0 is the break before the line, which always yields a space).
#include <QStringList>
#include <string>
#include <vector>

namespace quill {

class TextWalk {
  public:
    explicit TextWalk(const QStringList& lines) {
        for (const QString& line : lines) {
            const QList<uint> ucs = line.toUcs4();
            lines_.emplace_back(ucs.begin(), ucs.end());
        }
        if (lines_.empty())
            lines_.emplace_back();
    }
    // S = S + 1, moving to the next line (back to line 0 after the last) past the line's end.
    void advance() {
        ++s_;
        if (s_ > int(line().size())) {
            l_ = (l_ + 1) % int(lines_.size());
            s_ = 0;
        }
    }
    void stepBack() { --s_; }
    int position() const { return s_; }
    const std::u32string& line() const { return lines_[l_]; }
    // The character at S; the line break (S <= 0) gives a space.
    char32_t current() const { return s_ >= 1 ? line()[s_ - 1] : U' '; }

  private:
    std::vector<std::u32string> lines_;
    int l_ = 0;
    int s_ = 0;
};

} // namespace quill
