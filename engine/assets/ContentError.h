#pragma once
// The one error type of content loading. It never escapes the loaders: they turn it into a message
// naming the file, the object path and the field.
#include <stdexcept>
#include <string>

namespace salto {

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace salto
