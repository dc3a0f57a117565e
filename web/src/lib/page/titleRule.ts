/** The native window title for a version (possibly empty) and the document's display name. */
export function windowTitleText(version: string, documentTitle: string): string {
  const base = version ? `VYR Studio ${version}` : 'VYR Studio';
  return documentTitle === 'Untitled' ? base : `${base} \u2014 ${documentTitle}`;
}
