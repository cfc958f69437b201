#include "shell/planconnection.h"

#include "platform/db/connection.h"

namespace brumeo {

Connection &PlanConnection()
{
    static Connection connection;
    return connection;
}

} // namespace brumeo
