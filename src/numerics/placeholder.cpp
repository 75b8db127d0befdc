// Replaced by the special functions.
