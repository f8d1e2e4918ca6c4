#include "shell/SingletonComponent.h"

namespace Corvane {

std::string QualifiedTypeName(const std::type_info& type) {
    int status = 0;
    char* dem = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && dem) ? dem : type.name();
    std::free(dem);
    for (size_t pos; (pos = name.find("::")) != std::string::npos;) name.replace(pos, 2, ".");
    return name;
}

}  // namespace Corvane
