// DOS error codes and the critical-error handler.
#include <cerrno>

#include "platform/dos.h"
#include "platform/host/dos_internal.h"

namespace platform {
namespace {

// One value for the whole process, with no lock. Nothing here clears it on success, so it says
// something only right after a call that reported failure.
int lastError = 0;
void (*criticalHandler)(int) = nullptr;

}  // namespace

void setCriticalErrorHandler(void (*handler)(int errorCode)) {
    criticalHandler = handler;
}

int dosLastError() {
    return lastError;
}

void setDosError(int error) {
    lastError = error;
}

// The handler runs before the code is stored, so DOS calls that fail inside the handler cannot
// replace the error the caller will read.
void raiseCriticalError(int criticalCode, int dosError) {
    if (criticalHandler) criticalHandler(criticalCode);
    lastError = dosError;
}

// The writing flag picks between a quiet error and a critical one. EACCES on a read only stores
// kDosAccessDenied; on a write it also calls the handler with kCriticalWriteProtect.
void failFromErrno(int hostErrno, bool writing) {
    switch (hostErrno) {
        case ENOENT:
            setDosError(kDosFileNotFound);
            break;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            setDosError(kDosPathNotFound);
            break;
        case EMFILE:
        case ENFILE:
            setDosError(kDosTooManyFiles);
            break;
        case EROFS:
            if (writing)
                raiseCriticalError(kCriticalWriteProtect, kDosWriteProtect);
            else
                setDosError(kDosAccessDenied);
            break;
        case EACCES:
        case EPERM:
            if (writing)
                raiseCriticalError(kCriticalWriteProtect, kDosAccessDenied);
            else
                setDosError(kDosAccessDenied);
            break;
        // A full disk or quota counts as a write fault whatever the flag says.
        case ENOSPC:
        case EDQUOT:
            raiseCriticalError(kCriticalWriteFault, kDosWriteFault);
            break;
        case EIO:
            if (writing)
                raiseCriticalError(kCriticalWriteFault, kDosWriteFault);
            else
                raiseCriticalError(kCriticalReadFault, kDosReadFault);
            break;
        default:
            setDosError(kDosAccessDenied);
            break;
    }
}

}  // namespace platform
