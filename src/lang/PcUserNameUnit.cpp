/*
 * Takes the user name from $USER, then $LOGNAME, else from the password entry of the real user ID.
 */
#include "PcUserNameUnit.h"

#include <pwd.h>
#include <unistd.h>

QString PcUserName()
{
    for (const char *variable : {"USER", "LOGNAME"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return name;
    }
    const passwd *entry = getpwuid(getuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}
