export { vyrPackage, VYR_NAMESPACE_URI, VYR_TARGET_NAMESPACE } from './vyrPackage';
export { createDefaultDiagram, DEFAULT_WORKFLOW_NAME } from './defaultDiagram';
export { wellFormedXml } from './wellFormedXml';
export { declaresAttributeDefaults, declaresEntities, refersToUnknownEntities, unreadableReason } from './entityDeclarations';
export { resolveSupplementaryReferences } from './characterReferences';
export { readableXml } from './readableXml';
