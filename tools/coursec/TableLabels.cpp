/*
 * Copies a table clip's labels onto a builder, skipping those whose frame is 0.
 */
#include "tools/coursec/TableLabels.h"

#include "content/ClipTable.h"

namespace coursec {

SymbolBuilder& labelFromTable(SymbolBuilder& s, std::string_view path) {
    for (const auto& label : content::clipAt(path).labels)
        if (label.frame) s.label(label.name, label.frame);
    return s;
}

}  // namespace coursec
