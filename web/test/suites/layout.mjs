export function layoutSuite() {}
