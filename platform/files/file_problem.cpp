/*
 * Builds the English text of a FileProblem. CauseText renders the cause from its errno, limit or
 * sticky folder, and Text puts "cannot … <path>: " in front of it whenever a step is set.
 */
#include "platform/files/file_problem.h"

#include <cstring>

namespace velmora {

using Cause = FileProblem::Cause;
using Step = FileProblem::Step;

// Leaves step None and cause SystemError, so Text() is strerror(error) alone.
FileProblem SystemProblem(int error)
{
    FileProblem problem;
    problem.error = error;
    return problem;
}

std::string FileProblem::CauseText() const
{
    switch (cause) {
    case Cause::NotRegularFile:
        return "not a regular file";
    case Cause::TooLarge:
        return "larger than " + std::to_string(limit) + " bytes";
    case Cause::OtherUsersFileInStickyFolder:
        return "another user's file in the sticky folder " + folder + ": " + std::strerror(error);
    case Cause::OtherUsersLinkInStickyFolder:
        return "another user's link in the sticky folder " + folder + ": " + std::strerror(error);
    case Cause::SystemError:
        break;
    }
    // Reached for SystemError and for any value outside the enumerators, both shown as
    // strerror(error).
    return std::strerror(error);
}

std::string FileProblem::Text() const
{
    switch (step) {
    case Step::Replace:
        return "cannot replace " + path + ": " + CauseText();
    case Step::CreateIn:
        return "cannot create a file in " + path + ": " + CauseText();
    case Step::Write:
        return "cannot write " + path + ": " + CauseText();
    case Step::None:
        break;
    }
    return CauseText();
}

}  // namespace velmora
