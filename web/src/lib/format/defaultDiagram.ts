import { VYR_NAMESPACE_URI, VYR_TARGET_NAMESPACE } from './vyrPackage';

export const DEFAULT_WORKFLOW_NAME = 'Untitled Workflow';

/** The text of a new document; `name` goes into the process unchanged. */
export function createDefaultDiagram(name: string = DEFAULT_WORKFLOW_NAME): string {
  return [
    '<?xml version="1.0" encoding="UTF-8"?>',
    '<bpmn:definitions',
    '  xmlns:bpmn="http://www.omg.org/spec/BPMN/20100524/MODEL"',
    '  xmlns:bpmndi="http://www.omg.org/spec/BPMN/20100524/DI"',
    '  xmlns:dc="http://www.omg.org/spec/DD/20100524/DC"',
    '  xmlns:di="http://www.omg.org/spec/DD/20100524/DI"',
    `  xmlns:vyr="${VYR_NAMESPACE_URI}"`,
    '  xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"',
    '  id="Definitions_1"',
    `  targetNamespace="${VYR_TARGET_NAMESPACE}">`,
    '',
    `  <bpmn:process id="Process_1" name="${name}" isExecutable="false">`,
    '    <bpmn:extensionElements>',
    '      <vyr:workflowMeta',
    '        description=""',
    '        defaultModel="gpt-4o"',
    '        targetLanguage=""',
    '        targetFramework=""',
    '        version="1.0" />',
    '    </bpmn:extensionElements>',
    '  </bpmn:process>',
    '',
    '  <bpmndi:BPMNDiagram id="BPMNDiagram_1">',
    '    <bpmndi:BPMNPlane id="BPMNPlane_1" bpmnElement="Process_1">',
    '    </bpmndi:BPMNPlane>',
    '  </bpmndi:BPMNDiagram>',
    '</bpmn:definitions>'
  ].join('\n');
}
