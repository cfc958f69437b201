#pragma once

namespace brumeo {

class Connection;

// The one connection to the open plan's database. The shell keeps it until
// the main data module takes it over; every plan operation reaches it here.
Connection &PlanConnection();

} // namespace brumeo
