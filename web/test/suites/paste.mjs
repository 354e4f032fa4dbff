export function pasteSuite() {}
