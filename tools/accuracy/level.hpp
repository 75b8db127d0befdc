// The three quality levels that the program prints for a plan.
#pragma once

namespace varnoke::accuracy {

enum class Level { AQL, IQL, UQL };

inline constexpr Level LEVELS[] = {Level::AQL, Level::IQL, Level::UQL};
inline constexpr int LEVEL_COUNT = 3;

inline int index_of(Level level) {
    return static_cast<int>(level);
}

inline const char* name_of(Level level) {
    switch (level) {
        case Level::AQL:
            return "AQL";
        case Level::IQL:
            return "IQL";
        case Level::UQL:
            return "UQL";
    }
    return "?";
}

}  // namespace varnoke::accuracy
