#pragma once

#include <stdexcept>

namespace engine {

// A content file that is wrong. The message names the file, the object path,
// the component and the field.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
