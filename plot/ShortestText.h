#pragma once
// The shortest decimal text that reads back as a double, as std::to_chars writes it, also with a
// library that has no floating-point to_chars (emscripten 3.1.6's libc++).

namespace skribel {

enum class DecimalForm {
    shorter,    // fixed or with an exponent, whichever is shorter; fixed on a tie
    fixed,      // digits and a point, no exponent
    scientific, // one digit before the point and an exponent ("1.5e-07")
};

// Writes the text into [first, last) and returns its end; `first` when it does not fit.
char* shortestText(char* first, char* last, double value, DecimalForm form = DecimalForm::shorter);

} // namespace skribel
