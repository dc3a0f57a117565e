import { resolveSupplementaryReferences } from './characterReferences';
import { unreadableReason } from './entityDeclarations';

/**
 * The document text as the toolkit's reader has to see it to read what a conforming XML reader
 * reads; throws, naming why, for a document it cannot read as written.
 */
export function readableXml(xml: string): string {
  const reason = unreadableReason(xml);
  if (reason) throw new Error(reason);
  return resolveSupplementaryReferences(xml);
}
