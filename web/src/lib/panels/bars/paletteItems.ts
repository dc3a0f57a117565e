export type PaletteItem =
  | { kind: 'separator'; id: string }
  | {
      kind: 'tool';
      id: string;
      title: string;
      iconClass: string;
      service: string;
      method: string;
    }
  | {
      kind: 'shape';
      id: string;
      title: string;
      iconClass: string;
      type: string;
      options?: Record<string, unknown>;
    };

export const paletteItems: PaletteItem[] = [
  { kind: 'tool', id: 'hand-tool', title: 'Hand tool', iconClass: 'bpmn-icon-hand-tool', service: 'handTool', method: 'activateHand' },
  { kind: 'tool', id: 'lasso-tool', title: 'Lasso tool', iconClass: 'bpmn-icon-lasso-tool', service: 'lassoTool', method: 'activateSelection' },
  { kind: 'tool', id: 'space-tool', title: 'Space tool', iconClass: 'bpmn-icon-space-tool', service: 'spaceTool', method: 'activateSelection' },
  { kind: 'tool', id: 'connect-tool', title: 'Global connect tool', iconClass: 'bpmn-icon-connection-multi', service: 'globalConnect', method: 'start' },
  { kind: 'separator', id: 'sep-1' },
  { kind: 'shape', id: 'start-event', title: 'Start event', iconClass: 'bpmn-icon-start-event-none', type: 'bpmn:StartEvent' },
  { kind: 'shape', id: 'intermediate', title: 'Intermediate event', iconClass: 'bpmn-icon-intermediate-event-none', type: 'bpmn:IntermediateThrowEvent' },
  { kind: 'shape', id: 'end-event', title: 'End event', iconClass: 'bpmn-icon-end-event-none', type: 'bpmn:EndEvent' },
  { kind: 'shape', id: 'gateway', title: 'Gateway', iconClass: 'bpmn-icon-gateway-none', type: 'bpmn:ExclusiveGateway' },
  { kind: 'shape', id: 'task', title: 'Task', iconClass: 'bpmn-icon-task', type: 'bpmn:Task' },
  { kind: 'shape', id: 'subprocess', title: 'Sub-process', iconClass: 'bpmn-icon-subprocess-expanded', type: 'bpmn:SubProcess', options: { isExpanded: true } },
  { kind: 'shape', id: 'data-store', title: 'Data store', iconClass: 'bpmn-icon-data-store', type: 'bpmn:DataStoreReference' },
  { kind: 'shape', id: 'group', title: 'Group', iconClass: 'bpmn-icon-group', type: 'bpmn:Group' }
];
