export function accessSuite() {}
