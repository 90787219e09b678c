#pragma once
// The statements of resource scripts: STRINGTABLE, LANGUAGE, and NAME followed by MENU,
// ACCELERATORS, DIALOGEX (or DIALOG), BITMAP or ICON. A name is a number, or a word or quoted
// text that becomes an upper-case name. BEGIN and END may be written { and }; the memory
// flags of old scripts (DISCARDABLE, MOVEABLE, PURE, ...) are accepted and mean nothing.

#include <deque>
#include <map>

#include "tools/rc/preprocessor.h"
#include "tools/rc/script.h"
#include "tools/rc/token_stream.h"

namespace rc {

class Parser final : public TokenStream {
public:
    Parser(Preprocessor& source, const SourceFiles& files) : source_(source), files_(files) {}

    // Reads every statement; false with the first failure.
    bool parse(Script& script);
    const Failure& failure() const { return failure_; }

    const Token& peek(size_t ahead = 0) override;
    Token take() override;

private:
    bool statement(Script& script);
    bool stringTable(Script& script);
    bool resource(Script& script);
    bool resourceName(ResourceId& name);
    bool optionalStatements();
    bool picture(PictureFile& picture);

    bool menuItems(std::vector<MenuEntry>& items, int depth);
    bool menuItem(std::vector<MenuEntry>& items);
    bool popup(std::vector<MenuEntry>& items, int depth);
    bool menuOptions(uint16_t& flags);
    bool accelerators(AcceleratorDefinition& table);
    bool accelerator(AcceleratorEntry& entry);
    bool acceleratorKey(const Token& at, const std::string& text, bool virtualKey, uint16_t& key);

    bool dialog(DialogDefinition& dialog, bool extended);
    bool dialogOption(DialogDefinition& dialog, bool& more);
    bool font(DialogDefinition& dialog);
    bool control(DialogDefinition& dialog);
    bool genericControl(ControlDefinition& control);
    bool controlBox(ControlDefinition& control, bool sizeOptional);
    bool controlTail(ControlDefinition& control);

    bool expect(std::string_view punct);
    bool expectBegin();
    bool atBegin();
    bool atEnd();
    bool expression(int64_t& value);
    bool number(int64_t& value, int64_t min, int64_t max, std::string_view what);
    bool coordinate(int16_t& value);
    bool text(std::string& value);
    bool terminatedText(std::string& value, std::string_view what);
    bool storable(const Token& at, const std::string& value, std::string_view what);
    bool storableName(const Token& at, const NameOrOrdinal& value, std::string_view what);
    bool nameOrOrdinal(NameOrOrdinal& value, std::string_view what);
    bool fail(const Token& at, std::string message);

    Preprocessor& source_;
    const SourceFiles& files_;
    std::deque<Token> lookahead_;
    Failure failure_;
    std::map<uint16_t, Location> strings_;  // ids defined so far
};

}  // namespace rc
