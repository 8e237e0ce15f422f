#include "platform/standard_streams.h"

namespace verdaxo {

// A terminal takes the bytes as they are.
void prepareStandardStreams() {}

}  // namespace verdaxo
