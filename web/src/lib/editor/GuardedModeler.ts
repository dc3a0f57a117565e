import Modeler from 'bpmn-js/lib/Modeler';
import { unshowableReason } from './showableDefinitions';

// eslint-disable-next-line @typescript-eslint/no-explicit-any
type ModdleElement = any;

/**
 * The toolkit's modeller, except that a failed import leaves the document as it was. The
 * toolkit clears the current document before it draws the next one: a document that parses
 * but cannot be shown would leave an empty canvas that nothing can be drawn on, and a Save
 * that writes an empty document.
 */
export default class GuardedModeler extends Modeler {
  private restoring = false;

  // eslint-disable-next-line @typescript-eslint/no-explicit-any
  constructor(options: any) {
    super(options);
    // A refused document must not take over the ids the current one holds.
    // eslint-disable-next-line @typescript-eslint/no-explicit-any
    this.on('import.parse.complete', 1500, (event: any) => {
      if (!event.error && unshowableReason(event.definitions)) event.stopPropagation();
    });
  }

  async importDefinitions(definitions: ModdleElement, diagram?: ModdleElement | string) {
    // Refused before anything is touched: the document, its drawing and its history stay.
    const reason = unshowableReason(definitions);
    if (reason) throw Object.assign(new Error(reason), { warnings: [] });

    const fallback =
      this.restoring || !this.getDefinitions() ? null : (await this.saveXML({ format: true })).xml;
    try {
      return await super.importDefinitions(definitions, diagram);
    } catch (error) {
      // Failed half-way through the drawing: the document comes back, without its history.
      if (fallback) await this.restore(fallback);
      throw error;
    }
  }

  private async restore(xml: string): Promise<void> {
    this.restoring = true;
    try {
      await this.importXML(xml);
    } catch (error) {
      console.error('Failed to restore the document:', error);
    } finally {
      this.restoring = false;
    }
  }
}
