#pragma once
// Builds program models for tests: function types from a compact description,
// blocks in the function list, and links between their pins.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "abi/DefFonction.h"
#include "abi/DescModule.h"
#include "abi/ProgramModel.h"

namespace modelbuilder {

// One pin, operand, parameter or internal variable of a function type.
struct PinSpec {
    std::string label;
    uint32_t code = 0;
    uint32_t value = 0;      // unconnected value, default or initial value
    uint16_t retention = 0;  // outputs and internal variables: 1-based retention parameter
    uint16_t link = 0;       // outputs and internal variables: 1-based linked input, 255 none
};

// A function type in a few lines, e.g. {5, "COUNTER", {inputs}, {outputs}, ...}.
struct TypeSpec {
    uint16_t id = 0;
    std::string name;
    std::vector<PinSpec> inputs;
    std::vector<PinSpec> outputs;
    std::vector<PinSpec> operands;
    std::vector<PinSpec> params;
    std::vector<PinSpec> ivs;
    uint8_t outputBlock = 0;
    uint8_t initialValue = 0;
};

// A type with a name and no pins yet.
inline TypeSpec NamedType(uint16_t id, std::string name) {
    TypeSpec t;
    t.id = id;
    t.name = std::move(name);
    return t;
}

// The definition record of a type, with "NULL" in the unused slots.
std::unique_ptr<SDefFonction> MakeDefinition(const TypeSpec& type);

// Clears the description and gives it the given code and room for a small
// program: 8 KiB of program, 256 bytes of flash, 8 business slots, 10 ms cycle.
void DescribeSmallModule(SDescModule& desc, uint8_t code);

// A program model that owns its blocks, labels and link records.
class ModelBuilder {
public:
    ModelBuilder();
    ModelBuilder(const ModelBuilder&) = delete;
    ModelBuilder& operator=(const ModelBuilder&) = delete;

    // Adds a block of the type in the given slot (the first free one when -1);
    // pins and values are those of the definition. Returns the slot.
    int Add(const SDefFonction& def, uint16_t number, int slot = -1);
    int Add(const TypeSpec& type, uint16_t number, int slot = -1);

    // Feeds input `input` of block `to` from output (or operand) `from` of block `src`.
    void Link(int src, int output, int to, int input);
    void LinkOperand(int src, int operand, int to, int input);

    // Sets the value record of a parameter or operand.
    void SetParam(int slot, int index, uint32_t value);
    void SetOperand(int slot, int index, uint32_t value);
    // Gives a block its own parameter list (types whose parameter count is the block's).
    void SetOwnParams(int slot, const std::vector<std::pair<uint32_t, uint32_t>>& codesAndValues);

    SFctCompil& Block(int slot) { return *m_model->fonctions[slot]; }
    SModeleProgramme& Model() { return *m_model; }

    SLienSortie& OutputLink(int slot, int i) { return *static_cast<SLienSortie*>(Block(slot).sorties[i].lien); }
    SLienEntree& InputLink(int slot, int i) { return *static_cast<SLienEntree*>(Block(slot).entrees[i].lien); }
    SLienOperande& OperandLink(int slot, int i) {
        return *static_cast<SLienOperande*>(Block(slot).operandes[i].lien);
    }
    SLienParam& ParamLink(int slot, int i) { return *static_cast<SLienParam*>(Block(slot).params[i].lien); }

private:
    char* Label(const char* text);
    SLienParam* NewParam(uint32_t value);

    std::unique_ptr<SModeleProgramme> m_model;
    std::vector<std::unique_ptr<SFctCompil>> m_blocks;
    std::deque<std::array<char, COMPIL_TAILLE_LABEL>> m_labels;
    std::deque<SLienEntree> m_inputLinks;
    std::deque<SLienSortie> m_outputLinks;
    std::deque<SLienOperande> m_operandLinks;
    std::deque<SLienParam> m_paramLinks;
};

} // namespace modelbuilder
