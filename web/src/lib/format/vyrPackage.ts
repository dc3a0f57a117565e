// The program's moddle extension. bpmn-js reads and writes these types like its own once the
// package is registered under `vyr`.

export const VYR_HOST = 'vyr.studio';
export const VYR_NAMESPACE_URI = `https://${VYR_HOST}/schema/vyr/1.0`;
export const VYR_TARGET_NAMESPACE = `https://${VYR_HOST}/workflow`;

const attr = (name: string, type = 'String') => ({ name, isAttr: true, type });
const element = (name: string, allowedIn: string[], properties: object[]) => ({
  name,
  superClass: ['Element'],
  meta: { allowedIn },
  properties
});

export const vyrPackage = {
  name: 'VYRStudio',
  prefix: 'vyr',
  uri: VYR_NAMESPACE_URI,
  xml: { tagAlias: 'lowerCase' },
  associations: [],
  types: [
    {
      name: 'TaskExtension',
      isAbstract: true,
      extends: ['bpmn:Task'],
      properties: [attr('stepType'), attr('notes'), attr('code')]
    },
    element(
      'WorkflowMeta',
      ['bpmn:Process', 'bpmn:Collaboration'],
      ['description', 'defaultModel', 'targetLanguage', 'targetFramework', 'version'].map((n) =>
        attr(n)
      )
    ),
    element(
      'AiTask',
      ['bpmn:ServiceTask', 'bpmn:Task'],
      [
        { ...attr('stepType'), default: 'ai' },
        attr('model'),
        attr('temperature'),
        attr('maxTokens', 'Integer'),
        attr('outputFormat'),
        { name: 'prompt', type: 'Prompt' },
        { name: 'outputSchema', type: 'OutputSchema' }
      ]
    ),
    element('Prompt', ['vyr:AiTask'], [{ name: 'value', isBody: true, type: 'String' }]),
    element('OutputSchema', ['vyr:AiTask'], [{ name: 'value', isBody: true, type: 'String' }]),
    element('HumanReview', ['bpmn:UserTask'], [
      attr('instructions'),
      attr('approveLabel'),
      attr('rejectLabel')
    ]),
    element('Validation', ['bpmn:BusinessRuleTask'], [
      attr('validationType'),
      attr('rules'),
      attr('failBehavior')
    ]),
    element('ToolExecution', ['bpmn:ServiceTask', 'bpmn:ScriptTask'], [
      attr('toolType'),
      attr('command'),
      attr('args'),
      attr('workingDir')
    ]),
    element('ConditionLabel', ['bpmn:SequenceFlow'], [attr('label'), attr('expression')]),
    element('Property', [], [attr('name'), attr('type')]),
    element('Properties', ['bpmn:Task'], [{ name: 'values', isMany: true, type: 'Property' }])
  ]
};
