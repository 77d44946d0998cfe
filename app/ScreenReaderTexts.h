#pragma once
// What a screen reader says of the window's controls: their names and what they are for.

namespace skribel {

class TForm1;

// For the controls of form, once they are built.
void describeForScreenReaders(TForm1& form);

} // namespace skribel
