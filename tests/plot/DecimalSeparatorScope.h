#pragma once
// Sets the process's DecimalSeparator for one test and puts the old one back after it.

#include "plot/NumberText.h"

namespace skribel {

class DecimalSeparatorScope {
public:
    explicit DecimalSeparatorScope(char16_t separator) : saved_(DecimalSeparator) { DecimalSeparator = separator; }
    ~DecimalSeparatorScope() { DecimalSeparator = saved_; }
    DecimalSeparatorScope(const DecimalSeparatorScope&) = delete;
    DecimalSeparatorScope& operator=(const DecimalSeparatorScope&) = delete;

private:
    char16_t saved_;
};

} // namespace skribel
