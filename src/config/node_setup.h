// The node setup: records each PCBoard node's directory in the node file
// "Lantkit.cfg" (one 87-byte record per node, record n for node n; layout in
// base/node_record.h) and then asks the questions common to all nodes, whose
// answers go into the options record for the Quarn, Plimsy and Vantro
// programs:
//
//    1  the path to all BLT files   (upper case, a backslash appended)
//    2  setup file 1                (must exist in the program home)
//    3  setup number 1
//    4  setup file 2                (must exist in the program home)
//    5  Plimsy upgrades NEW users?  Yes: the upgrade number, at most 225
//    6  setup file 3                (must exist in the program home)
//    7  setup number 2              (24 offered while none is stored)
//    8  setup time 1                ("HH:MM": ":" as the third character)
//    9  setup time 2
//   10  setup number 3
//   11  setup number 4
//   12  Quarn zeroes the file counters?      14  Extended Logging?
//   13  Quarn shells out to Mirrel?          15  Vantro stamps the caller log?
//
// The nodes come first, one by one: each stored node is offered with its
// directory, and after the last the sysop is asked whether to add new ones.
// A node directory must hold PCBoard's "PCBoard.dat"; an empty answer (or Esc)
// ends the node list. Every answer is saved at once, each node record with one
// write of the whole record, so a setup left half-way keeps what was given,
// and another node's program never reads half a record. Esc in a common
// question, or "Quit" where a directory or file is missing, ends the setup
// with "Aborted!".
//
// Numbers are read as number_entry.h says; one that does not fit the 16-bit
// field is refused with a message and asked again. A BLT path too long to keep
// its closing backslash in the 50-character field is refused the same way.
#pragma once

namespace lk::core {
struct Program;
}

namespace lk::config {

inline constexpr int kNodeSetupChannel = 7;

void NodeSetup(core::Program& p);

}  // namespace lk::config
